// Measuring a profile's data folder.
#include <functional>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Utf8.h"
#include "profiles/AncestorFolders.h"
#include "profiles/FileSearch.h"
#include "profiles/ProfilesMgr.h"

namespace lx {

namespace {

// Calls `onFile` with the full path and the size of every file below `folder` (which ends in a
// delimiter), never entering a folder the walk is already inside. The size is the listing's: it
// is read with the entry, and a size that cannot be read fails the listing instead of counting
// as nothing.
void ForEachFile(const std::string& folder, AncestorFolders& ancestors,
                 const std::function<void(const std::string&, std::int64_t)>& onFile) {
  if (!ancestors.Enter(folder)) return;
  for (TlxFileSearch search(folder + "*", platform::kAttrAny); search.Found(); search.FindNext()) {
    if (search.IsFolder()) {
      if (!search.IsDotEntry()) {
        ForEachFile(folder + search.Name() + platform::kPathDelim, ancestors, onFile);
      }
    } else {
      onFile(folder + search.Name(), search.Size());
    }
  }
  ancestors.Leave();
}

}  // namespace

void TlxProfilesMgr::CalculateProfileSize(TlxProfile& profile) {
  const std::string& dataFolder = profile.AppInstDataDir();
  // A folder that is not there measures nothing; one that cannot be looked at is an error.
  const std::optional<platform::DirEntry> found =
      dataFolder.empty() ? std::nullopt : platform::EntryOf(dataFolder);
  if (!found || (found->attr & platform::kAttrDirectory) == 0) {
    profile.SetTotalSizeBytes(0);
    profile.SetResourcesSizeBytes(0);
    return;
  }
  std::string root = TrailingSlash(dataFolder);
  std::string resourcesPrefix = platform::LowerAscii(root + "Resources" + platform::kPathDelim);

  std::int64_t total = 0;
  std::int64_t resources = 0;
  AncestorFolders ancestors;
  ForEachFile(root, ancestors, [&](const std::string& path, std::int64_t size) {
    total += size;
    if (platform::LowerAscii(path).compare(0, resourcesPrefix.size(), resourcesPrefix) == 0) {
      resources += size;
    }
  });
  profile.SetTotalSizeBytes(total);
  profile.SetResourcesSizeBytes(resources);
}

}  // namespace lx
