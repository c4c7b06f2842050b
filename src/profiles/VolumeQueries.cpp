#include "profiles/VolumeQueries.h"

#include <optional>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Volume.h"
#include "profiles/Regex.h"

namespace lx {

namespace {

// `path` cut back, one folder level at a time, to a folder that exists; nullopt when nothing but
// separators (or nothing at all) is left. A path that does not exist at all is handed on as it
// is when it holds no separator: the system decides whether it names something.
std::optional<std::string> ReduceToExistingFolder(const std::string& path) {
  static const Regex lastPart(R"([\\/][^\\/]*$)");
  static const Regex anyNameCharacter(R"([^\\/])");
  std::string reduced = path;
  while (!platform::DirectoryExists(reduced) && reduced.find_first_of("\\/") != std::string::npos) {
    reduced = lastPart.Replace(reduced, "", false);
  }
  if (anyNameCharacter.Search(reduced)) return reduced;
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
