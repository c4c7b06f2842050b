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

// Paths this long need the system's extended-length form to be opened.
constexpr std::size_t kMaxShortPath = 260;

// Calls `onFile` with the full path of every file below `folder` (which ends in a delimiter),
// never entering a folder the walk is already inside.
void ForEachFile(const std::string& folder, AncestorFolders& ancestors,
                 const std::function<void(const std::string&)>& onFile) {
  if (!ancestors.Enter(folder)) return;
  for (TlxFileSearch search(folder + "*", platform::kAttrAny); search.Found(); search.FindNext()) {
    if (search.IsFolder()) {
      if (!search.IsDotEntry()) {
        ForEachFile(folder + search.Name() + platform::kPathDelim, ancestors, onFile);
      }
    } else {
      onFile(folder + search.Name());
    }
  }
  ancestors.Leave();
}

}  // namespace

void TlxProfilesMgr::CalculateProfileSize(TlxProfile& profile) {
  const std::string& dataFolder = profile.AppInstDataDir();
  if (dataFolder.empty() || !platform::DirectoryExists(dataFolder)) {
    profile.SetTotalSizeBytes(0);
    profile.SetResourcesSizeBytes(0);
    return;
  }
  std::string root = TrailingSlash(dataFolder);
  std::string resourcesPrefix = platform::LowerAscii(root + "Resources" + platform::kPathDelim);

  std::int64_t total = 0;
  std::int64_t resources = 0;
  AncestorFolders ancestors;
  ForEachFile(root, ancestors, [&](const std::string& path) {
    std::int64_t size =
        platform::FileSizeOf(path.size() >= kMaxShortPath ? platform::LongPath(path) : path);
    if (size < 0) size = 0;
    total += size;
    if (platform::LowerAscii(path).compare(0, resourcesPrefix.size(), resourcesPrefix) == 0) {
      resources += size;
    }
  });
  profile.SetTotalSizeBytes(total);
  profile.SetResourcesSizeBytes(resources);
}

}  // namespace lx
