/*
 * Sets up what an import test needs and reads back what the import left. ImportHost builds a
 * host's folder tree below a temporary root and then points the engine's folder overrides at it.
 * The strings from ManifestFor and DescriptorText go into an archive as members through
 * WriteArchive. Afterwards Tree and ImportTempFolders list what is on disk, as sets that a test
 * can compare.
 */
#include "ImportTestSupport.h"

#include <functional>

#include "archive/ProfileManifest.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/HostFolders.h"
#include "zip/ZipWriter.h"

namespace lx::test {

namespace {

// `folder` must end in a delimiter, because the "*" is joined straight to it. A folder goes in
// under its own name before its contents: a file "x" in "tmp" yields "tmp" and "tmp/x".
void Walk(const std::string& folder, const std::string& prefix, std::set<std::string>& out) {
  platform::FolderEnumeration listing(folder + "*");
  platform::DirEntry entry;
  while (listing.Next(entry)) {
    // Following "." would list the same folder again without end, and ".." would climb out of the
    // root.
    if (entry.name == "." || entry.name == "..") continue;
    out.insert(prefix + entry.name);
    if ((entry.attr & platform::kAttrDirectory) != 0) {
      Walk(folder + entry.name + platform::kPathDelim, prefix + entry.name + "/", out);
    }
  }
}

}  // namespace

ImportHost::ImportHost() {
  MakeFolder(root_ / "tmp");
  MakeFolder(root_ / "ProgramData/Corvanta/Lyrimo.v7/Profiles");
  MakeFolder(root_ / "ProgramData/Corvanta/Lyrimo.v8/Profiles");
  MakeFolder(root_ / "Public Documents");
  SetHostFolderOverrides(root_ / "ProgramData", root_ / "Public Documents");
}

ImportHost::~ImportHost() {
  // Empties both overrides instead of restoring earlier ones, so two hosts must not overlap in
  // life.
  SetHostFolderOverrides("", "");
}

std::string ImportHost::TempRoot() const {
  return root_ / "tmp/";
}

std::string ImportHost::DataRoot() const {
  return root_ / "Public Documents/Corvanta/Lyrimo/";
}

std::string ImportHost::ProfilesRoot(int version) const {
  // Every version but 3 gets the v7 folder.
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
    // The same 3 that ProfilesRoot takes by default.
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
