// The whole import of an archive into a host of its own: every profile the manifest lists is
// installed. Whatever the archive holds, the import writes only below the host, leaves nothing in
// the temporary folder, and unpacks no file longer than the members declare.
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "archive/ProfileArchiver.h"
#include "archive/ProfileManifest.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Utf8.h"
#include "profiles/HostFolders.h"
#include "zip/ZipMemorySource.h"
#include "zip/ZipReader.h"

using namespace lx;

namespace {

constexpr char kDelim = platform::kPathDelim;

// Every file and folder below `folder` ("/"-separated relative paths) with its size.
void Walk(const std::string& folder, const std::string& prefix,
          std::map<std::string, std::int64_t>& out) {
  platform::FolderEnumeration listing(folder + "*");
  platform::DirEntry entry;
  while (listing.Next(entry)) {
    if (entry.name == "." || entry.name == "..") continue;
    const bool isFolder =
        (entry.attr & platform::kAttrDirectory) != 0 && (entry.attr & platform::kAttrSymLink) == 0;
    out[prefix + entry.name] = isFolder ? -1 : entry.size;
    if (isFolder) Walk(folder + entry.name + kDelim, prefix + entry.name + "/", out);
  }
}

std::map<std::string, std::int64_t> Listing(const std::string& folder) {
  std::map<std::string, std::int64_t> out;
  Walk(folder, "", out);
  return out;
}

// A folder of this process's own: the archive beside the host, the host with its temporary
// folder inside. Made once; the host is laid anew for every input.
struct Sandbox {
  std::string root;
  std::string host;
  std::string archive;

  Sandbox() {
    const char* base = std::getenv("LX_FUZZ_SANDBOX");
    root = std::string(base ? base : platform::TempFolder().c_str());
    if (!root.empty() && root.back() != kDelim) root += kDelim;
    root += "lxfuzz_import_" + std::to_string(::getpid()) + kDelim;
    platform::RemoveFolderTree(root);
    platform::CreateFolderTree(root);
    host = root + "host" + kDelim;
    archive = root + "input.lyprofile";
    ::setenv("TMPDIR", (host + "tmp").c_str(), 1);
    SetHostFolderOverrides(host + "ProgramData", host + "Public Documents");
  }
  ~Sandbox() {
    try {
      platform::RemoveFolderTree(root);
    } catch (...) {
    }
  }

  void LayHost() const {
    platform::RemoveFolderTree(host);
    for (const char* folder : {"tmp", "ProgramData/Corvanta/Lyrimo.v7/Profiles",
                               "ProgramData/Corvanta/Lyrimo.v8/Profiles", "Public Documents"}) {
      std::string path = host + folder;
      for (char& c : path) c = c == '/' ? kDelim : c;
      platform::CreateFolderTree(path);
    }
  }
};

// True when `path` lies below `folder` (ending in a delimiter) and no part of it climbs out.
bool IsBelow(const std::string& path, const std::string& folder) {
  if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return false;
  std::size_t at = folder.size();
  for (;;) {
    const std::size_t end = path.find(kDelim, at);
    const std::string part = path.substr(at, end == std::string::npos ? end : end - at);
    if (part == "..") return false;
    if (end == std::string::npos) return true;
    at = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Sandbox kSandbox;
  const std::string bytes(fuzz::AsText(data, size));
  // The largest member the archive declares: no unpacked file may exceed it.
  std::uint64_t largest = 0;
  try {
    TlxZipReader reader(std::make_unique<TlxZipMemorySource>(bytes));
    for (const TlxZipEntry& entry : reader.Entries()) {
      largest = std::max(largest, entry.uncompressedSize);
    }
  } catch (const Error&) {
    return 0;  // the import opens the same bytes and refuses them the same way
  }
  kSandbox.LayHost();
  platform::WriteWholeFile(kSandbox.archive, bytes);
  const auto before = Listing(kSandbox.root);

  std::unique_ptr<TlxProfileManifest> manifest;
  try {
    manifest = TlxProfileArchiver::ReadArchiveManifest(kSandbox.archive);
  } catch (const Error&) {
    return 0;
  }
  std::vector<std::int32_t> indices;
  for (std::size_t i = 0; i < manifest->Profiles.size() && i < 8; ++i) {
    indices.push_back(static_cast<std::int32_t>(i));
  }
  std::vector<TlxImportedProfile> imported;
  std::string warning;
  const std::atomic<bool> cancel{false};
  try {
    TlxProfileArchiver::ExtractArchive(kSandbox.archive, indices, 3, nullptr, cancel, warning,
                                       &imported);
  } catch (const Error&) {
  }

  for (const TlxImportedProfile& profile : imported) {
    fuzz::Check(IsBelow(profile.DataFolder, kSandbox.host + "Public Documents" + kDelim),
                "data folder outside the host: " + profile.DataFolder);
    fuzz::Check(profile.DescriptorPath.empty() ||
                    IsBelow(profile.DescriptorPath, kSandbox.host + "ProgramData" + kDelim),
                "descriptor outside the host: " + profile.DescriptorPath);
  }
  fuzz::Check(Listing(kSandbox.host + "tmp" + kDelim).empty(), "temporary folder not emptied");
  // Beside the host only the archive lies, as before.
  auto after = Listing(kSandbox.root);
  for (auto it = after.begin(); it != after.end();) {
    it = it->first.rfind("host/", 0) == 0 ? after.erase(it) : std::next(it);
  }
  auto expected = before;
  for (auto it = expected.begin(); it != expected.end();) {
    it = it->first.rfind("host/", 0) == 0 ? expected.erase(it) : std::next(it);
  }
  fuzz::Check(after == expected, "the import wrote beside the host");
  const std::string dataRoot = kSandbox.host + "Public Documents" + kDelim;
  for (const auto& [name, fileSize] : Listing(dataRoot)) {
    if (fileSize < 0) continue;
    // Media databases are rewritten when names were repaired; their size is SQLite's.
    if (name.size() > 3 && platform::LowerAscii(name.substr(name.size() - 3)) == ".db") continue;
    fuzz::Check(static_cast<std::uint64_t>(fileSize) <= largest,
                "\"" + name + "\" is longer than any member declares");
  }
  return 0;
}
