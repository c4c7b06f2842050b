#include "profiles/VolumeQueries.h"

#include <optional>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Volume.h"

namespace lx {

namespace {

// `path` cut back, one folder level at a time, to a folder that exists; nullopt when nothing but
// separators (or nothing at all) is left. A path that does not exist at all is handed on as it
// is when it holds no separator: the system decides whether it names something.
std::optional<std::string> ReduceToExistingFolder(const std::string& path) {
  constexpr const char* kDelimiters = "\\/";
  std::string reduced = path;
  // Cuts the last delimiter and the name after it, one level at a time.
  for (auto cut = reduced.find_last_of(kDelimiters);
       !platform::DirectoryExists(reduced) && cut != std::string::npos;
       cut = reduced.find_last_of(kDelimiters)) {
    reduced.erase(cut);
  }
  if (reduced.find_first_not_of(kDelimiters) != std::string::npos) return reduced;
  // Where the file system has a single root "/", cutting "/name" leaves nothing, yet the root
  // is the folder that path lies in.
  if (platform::kPathDelim == '/' && !path.empty() && path.front() == '/') return std::string("/");
  return std::nullopt;
}

}  // namespace

std::int64_t GetFreeSpaceBytes(const std::string& path) {
  try {
    auto folder = ReduceToExistingFolder(path);
    if (!folder) return -1;
    return platform::FreeSpaceOf(*folder);
  } catch (...) {
    return -1;
  }
}

std::string GetFileSystemName(const std::string& path) {
  try {
    auto folder = ReduceToExistingFolder(path);
    if (!folder) return {};
    return platform::FileSystemNameOf(*folder);
  } catch (...) {
    return {};
  }
}

}  // namespace lx
