// The two searches of TlxProfilesMgr: the standard search through the host's descriptor folders
// and the directory scan of any folder tree.
#include <algorithm>
#include <set>

#include "platform/FileSystem.h"
#include "platform/PathParts.h"
#include "platform/Paths.h"
#include "profiles/AncestorFolders.h"
#include "profiles/FileHelpers.h"
#include "profiles/FileSearch.h"
#include "profiles/LogicalOrder.h"
#include "profiles/ProfilesMgr.h"
#include "profiles/VersionTable.h"

namespace lx {

namespace {

constexpr std::string_view kDescriptorExt = ".lyp";

struct Descriptor {
  std::string profileName;
  std::string entryName;
};

// The descriptor files of one descriptor folder, in logical order of their profile names.
std::vector<Descriptor> DescriptorsIn(const std::string& folder) {
  std::vector<Descriptor> found;
  // The wildcard matches without regard to case, as the host's own system does.
  for (TlxFileSearch search(folder + "*" + std::string(kDescriptorExt), platform::kAttrAny);
       search.Found(); search.FindNext()) {
    // Only files are descriptors: a folder named "x.lyp" would otherwise stall the search for
    // the reader's whole retry period and then fail it.
    if (search.IsFolder()) continue;
    found.push_back({FileNameWithoutExt(search.Name()), search.Name()});
  }
  std::sort(found.begin(), found.end(), [](const Descriptor& a, const Descriptor& b) {
    if (int c = CompareLogical(a.profileName, b.profileName); c != 0) return c < 0;
    return a.entryName < b.entryName;
  });
  return found;
}

// The descriptor's path, spelled with ".lyp" in lower case where that names the same file.
// On a system whose names depend on case, "Name.LYP" is a file of its own: the entry's real
// name is kept, as "Name.lyp" may not exist or may be another descriptor.
std::string DescriptorPath(const std::string& folder, const Descriptor& descriptor,
                           const std::set<std::string>& entryNames) {
  std::string rebuilt = descriptor.profileName + std::string(kDescriptorExt);
  if (descriptor.entryName == rebuilt) return folder + rebuilt;
  bool sameFile = entryNames.count(rebuilt) == 0 && platform::FileExists(folder + rebuilt);
  return folder + (sameFile ? rebuilt : descriptor.entryName);
}

// The version whose root folder name appears in `folder`, the newest tested first.
int VersionIndexOfFolder(const std::string& folder) {
  for (int i = kVersionCount - 1; i >= 0; --i) {
    std::string root =
        platform::kPathDelim + ("Lyrimo" + VersionFolderSuffix(i)) + platform::kPathDelim;
    if (folder.find(root) != std::string::npos) return i;
  }
  return 0;
}

bool HasDescriptorExt(const std::string& name) {
  return platform::ExtensionOf(name) == kDescriptorExt;
}

class DirectoryScan {
 public:
  DirectoryScan(int depthLimit, const std::atomic<bool>& cancel)
      : FDepthLimit(depthLimit), FCancel(cancel) {}

  void Scan(const std::string& directory, int depth) {
    std::string folder = TlxProfilesMgr::TrailingSlash(directory);
    if (!FAncestors.Enter(folder)) return;
    for (TlxFileSearch search(folder + "*", platform::kAttrAny); search.Found();
         search.FindNext()) {
      if (FCancel.load()) break;
      if (search.IsFolder()) {
        if (search.IsDotEntry()) continue;
        if (FDepthLimit < 0 || depth < FDepthLimit) Scan(folder + search.Name(), depth + 1);
      } else if (HasDescriptorExt(search.Name())) {
        AddDescriptor(folder, search.Name());
      }
    }
    FAncestors.Leave();
  }

  TlxProfileList TakeProfiles() { return std::move(FProfiles); }

 private:
  void AddDescriptor(const std::string& folder, const std::string& name) {
    std::string profileName = platform::WithoutExtension(name);
    FProfiles.push_back(std::make_unique<TlxProfile>(
        VersionIndexOfFolder(folder), profileName, folder + name, folder + profileName + " Data"));
  }

  int FDepthLimit;
  const std::atomic<bool>& FCancel;
  AncestorFolders FAncestors;
  TlxProfileList FProfiles;
};

}  // namespace

TlxProfileList TlxProfilesMgr::GetProfilesList() {
  TlxProfileList profiles;
  for (int i = 0; i < kVersionCount; ++i) {
    std::string folder = DirectoryForVersionIndex(i);
    std::vector<Descriptor> descriptors = DescriptorsIn(folder);
    std::set<std::string> entryNames;
    for (const Descriptor& d : descriptors) entryNames.insert(d.entryName);
    for (const Descriptor& d : descriptors) {
      profiles.push_back(
          std::make_unique<TlxProfile>(i, d.profileName, DescriptorPath(folder, d, entryNames)));
    }
  }
  return profiles;
}

TlxProfileList TlxProfilesMgr::GetProfilesList(const std::string& directory) {
  return GetProfilesList(directory, -1);
}

TlxProfileList TlxProfilesMgr::GetProfilesList(const std::string& directory, int depthLimit) {
  const std::atomic<bool> never{false};
  return GetProfilesList(directory, depthLimit, never);
}

TlxProfileList TlxProfilesMgr::GetProfilesList(const std::string& directory, int depthLimit,
                                               const std::atomic<bool>& cancel) {
  DirectoryScan scan(depthLimit, cancel);
  scan.Scan(directory, 0);
  return scan.TakeProfiles();
}

}  // namespace lx
