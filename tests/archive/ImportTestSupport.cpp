#include "ImportTestSupport.h"

#include <cstdlib>
#include <functional>

#include "archive/ProfileManifest.h"
#include "zip/ZipWriter.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/HostFolders.h"

namespace lx::test {

namespace {

void Walk(const std::string& folder, const std::string& prefix, std::set<std::string>& out) {
  platform::FolderEnumeration listing(folder + "*");
  platform::DirEntry entry;
  while (listing.Next(entry)) {
    if (entry.name == "." || entry.name == "..") continue;
    out.insert(prefix + entry.name);
    if ((entry.attr & platform::kAttrDirectory) != 0) {
      Walk(folder + entry.name + platform::kPathDelim, prefix + entry.name + "/", out);
    }
  }
}

// Points the process's temporary folder at `folder` ("" restores `saved`).
void SetTempFolder(const std::string& folder) {
#ifdef _WIN32
  _putenv_s("TMP", folder.c_str());
  _putenv_s("TEMP", folder.c_str());
#else
  ::setenv("TMPDIR", folder.c_str(), 1);
#endif
}

}  // namespace

ImportHost::ImportHost() {
  // A temporary folder of its own, so that what an import leaves there is this test's alone.
  const char* saved = std::getenv(kTempVariable);
  savedTemp_ = saved ? saved : "";
  hadTemp_ = saved != nullptr;
  MakeFolder(root_ / "tmp");
  SetTempFolder(root_ / "tmp");
  MakeFolder(root_ / "ProgramData/Corvanta/Lyrimo.v7/Profiles");
  MakeFolder(root_ / "ProgramData/Corvanta/Lyrimo.v8/Profiles");
  MakeFolder(root_ / "Public Documents");
  SetHostFolderOverrides(root_ / "ProgramData", root_ / "Public Documents");
}

ImportHost::~ImportHost() {
  SetHostFolderOverrides("", "");
  if (hadTemp_) {
    SetTempFolder(savedTemp_);
  } else {
#ifndef _WIN32
    ::unsetenv(kTempVariable);
#endif
  }
}

std::string ImportHost::TempRoot() const {
  return root_ / "tmp/";
}

std::string ImportHost::DataRoot() const {
  return root_ / "Public Documents/Corvanta/Lyrimo/";
}

std::string ImportHost::ProfilesRoot(int version) const {
  return root_ / (version == 3 ? "ProgramData/Corvanta/Lyrimo.v8/Profiles/"
                               : "ProgramData/Corvanta/Lyrimo.v7/Profiles/");
}

std::set<std::string> ImportHost::Tree() const {
  std::set<std::string> tree;
  Walk(root_.Path(), "", tree);
  return tree;
}

void WriteArchive(const std::string& path,
                  const std::vector<std::pair<std::string, std::string>>& members) {
  TlxZipWriter writer(path);
  for (const auto& [name, data] : members) {
    writer.AddBuffer(data, name, TlxZipWriter::Method::Deflate);
  }
  writer.Close();
}

std::string ManifestFor(const std::vector<std::string>& names) {
  TlxProfileManifest manifest;
  for (const std::string& name : names) {
    TlxProfileManifestEntry entry;
    entry.ProfileName = name;
    entry.LYVersionIndex = 3;
    entry.HasResources = true;
    entry.DataSizeBytes = 100;
    manifest.Profiles.push_back(entry);
  }
  std::string document;
  manifest.SaveToStream(document);
  return document;
}

std::string DescriptorText(const std::string& dataFolder) {
  return "[Profile]\r\nAppInstDataDir=" + dataFolder +
         "\r\nName=x\r\n\r\n[Display]\r\nScreens=2\r\n";
}

std::set<std::string> ImportTempFolders() {
  std::set<std::string> names;
  platform::FolderEnumeration listing(platform::TempFolder() + "LYProfileImport_*");
  platform::DirEntry entry;
  while (listing.Next(entry)) names.insert(entry.name);
  return names;
}

}  // namespace lx::test
