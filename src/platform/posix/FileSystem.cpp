#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "Wildcard.h"
#include "platform/Error.h"
#include "platform/FaultInjection.h"
#include "platform/PathParts.h"

namespace lx::platform {

namespace {

std::string SystemMessage(int error) {
  return std::strerror(error);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw Error(what + " \"" + path + "\". " + SystemMessage(error));
}

// "Not there": the entry, or a folder on its path, does not exist.
bool IsMissing(int error) {
  return error == ENOENT || error == ENOTDIR;
}

FileTime ToFileTime(const struct timespec& ts) {
  return FileTime{std::chrono::duration_cast<FileTime::duration>(
      std::chrono::seconds{ts.tv_sec} + std::chrono::nanoseconds{ts.tv_nsec})};
}

}  // namespace

struct FolderEnumeration::Impl {
  DIR* dir = nullptr;
  std::string folder;   // ends in "/"
  std::string pattern;  // the wildcard part

  // The folder as the user knows it, for messages.
  std::string Shown() const {
    return folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
  }
};

FolderEnumeration::FolderEnumeration(const std::string& pattern) : impl_(std::make_unique<Impl>()) {
  // Whole strings chosen, not literals assigned over an empty one: GCC 12 warns (-Wrestrict, a
  // false alarm) about the inlined copy of the latter in an optimised build.
  std::string folder = ParentFolder(pattern);
  impl_->folder = folder.empty() ? std::string("./") : std::move(folder);
  std::string wildcard = LastPart(pattern);
  impl_->pattern = wildcard.empty() ? std::string("*") : std::move(wildcard);
  FaultPoint(FileCall::ListOpen, impl_->Shown());
  impl_->dir = ::opendir(impl_->folder.c_str());
  if (impl_->dir == nullptr && !IsMissing(errno)) Fail("Cannot read folder", impl_->Shown(), errno);
}

FolderEnumeration::~FolderEnumeration() {
  Close();
}

bool FolderEnumeration::IsOpen() const {
  return impl_->dir != nullptr;
}

void FolderEnumeration::Close() {
  if (impl_->dir != nullptr) {
    ::closedir(impl_->dir);
    impl_->dir = nullptr;
  }
}

bool FolderEnumeration::Next(DirEntry& entry) {
  if (impl_->dir == nullptr) return false;
  for (;;) {
    FaultPoint(FileCall::ListNext, impl_->Shown());
    errno = 0;
    const dirent* d = ::readdir(impl_->dir);
    if (d == nullptr) {
      // The end of the folder, or a listing that broke off: the rest must not pass for absent.
      if (errno != 0) Fail("Cannot read folder", impl_->Shown(), errno);
      return false;
    }
    std::string name = d->d_name;
    if (!posix::WildcardMatch(impl_->pattern, name)) continue;
    std::string full = impl_->folder + name;
    FaultPoint(FileCall::Stat, full);
    struct stat link {};
    struct stat target {};
    if (::lstat(full.c_str(), &link) != 0) {
      if (IsMissing(errno)) continue;  // removed since the listing was read
      Fail("Cannot read the attributes of", full, errno);
    }
    bool isLink = S_ISLNK(link.st_mode);
    bool resolved = !isLink || ::stat(full.c_str(), &target) == 0;
    // A link that leads nowhere (or round in a circle) is a link, not a failure to read one.
    if (!resolved && !IsMissing(errno) && errno != ELOOP) {
      Fail("Cannot read the attributes of", full, errno);
    }
    const struct stat& st = isLink && resolved ? target : link;

    entry = DirEntry{};
    entry.name = name;
    if (S_ISDIR(st.st_mode)) {
      entry.attr |= kAttrDirectory;
    } else {
      entry.attr |= kAttrArchive;
      entry.size = static_cast<std::int64_t>(st.st_size);
      if (isLink && !resolved) entry.size = 0;
    }
    if (isLink) entry.attr |= kAttrSymLink;
    if (name.size() > 1 && name[0] == '.' && name != "..") entry.attr |= kAttrHidden;
    if ((st.st_mode & S_IWUSR) == 0 && !S_ISDIR(st.st_mode)) entry.attr |= kAttrReadOnly;
    entry.lastWriteUtc = ToFileTime(st.st_mtim);
    return true;
  }
}

std::optional<FolderIdentity> IdentityOf(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
  FolderIdentity identity{static_cast<std::uint64_t>(st.st_dev),
                          static_cast<std::uint64_t>(st.st_ino)};
  if (!identity.IsKnown()) return std::nullopt;
  return identity;
}

bool PathExistsQuiet(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::optional<DirEntry> EntryOf(const std::string& path) {
  FaultPoint(FileCall::Stat, path);
  struct stat st {};
  if (path.empty()) return std::nullopt;
  if (::stat(path.c_str(), &st) != 0) {
    if (IsMissing(errno) || errno == ELOOP) return std::nullopt;
    Fail("Cannot read the attributes of", path, errno);
  }
  DirEntry entry;
  entry.name = LastPart(path);
  if (S_ISDIR(st.st_mode)) {
    entry.attr = kAttrDirectory;
  } else {
    entry.attr = kAttrArchive;
    entry.size = static_cast<std::int64_t>(st.st_size);
    if ((st.st_mode & S_IWUSR) == 0) entry.attr |= kAttrReadOnly;
  }
  entry.lastWriteUtc = ToFileTime(st.st_mtim);
  return entry;
}

std::int64_t FileSizeOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

void CreateFolder(const std::string& path) {
  FaultPoint(FileCall::CreateFolder, path);
  if (::mkdir(path.c_str(), 0777) != 0) Fail("Cannot create folder", path, errno);
}

bool RemoveEmptyFolder(const std::string& path) {
  return ::rmdir(path.c_str()) == 0;
}

// Upward to the deepest level that exists, then downward creating the rest. Levels are marked by
// their ends in one buffer: a tree a thousand levels deep (which the standard library's
// create_directories refuses) costs no copy of the path per level.
void CreateFolderTree(const std::string& path) {
  FaultPoint(FileCall::CreateFolder, path);
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) Fail("Cannot create folder", path, ENOENT);
  // Runs `call` on the level that ends at `end` by cutting the buffer there for the call.
  auto atLevel = [&folder](std::size_t end, auto call) {
    const char kept = end < folder.size() ? folder[end] : '\0';
    if (end < folder.size()) folder[end] = '\0';
    const int result = call(folder.c_str());
    const int error = errno;
    if (end < folder.size()) folder[end] = kept;
    errno = error;
    return result;
  };
  auto isFolder = [](const char* level) {
    struct stat info {};
    return ::stat(level, &info) == 0 && S_ISDIR(info.st_mode);
  };
  std::vector<std::size_t> missing;  // ends of the levels to create, deepest first
  for (std::size_t end = folder.size();;) {
    struct stat info {};
    if (atLevel(end, [&info](const char* level) { return ::stat(level, &info); }) == 0) {
      if (S_ISDIR(info.st_mode)) break;
      Fail("Cannot create folder", folder.substr(0, end), ENOTDIR);
    }
    if (errno != ENOENT) Fail("Cannot create folder", folder.substr(0, end), errno);
    missing.push_back(end);
    std::size_t cut = folder.rfind('/', end - 1);
    if (cut == std::string::npos || cut == 0) break;  // a relative first level, or the root's child
    while (cut > 1 && folder[cut - 1] == '/') --cut;
    end = cut;
  }
  for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
    // Someone else may have made it in the meantime.
    const bool made =
        atLevel(*level, [&isFolder](const char* name) {
          return ::mkdir(name, 0777) == 0 || (errno == EEXIST && isFolder(name)) ? 0 : -1;
        }) == 0;
    if (!made) Fail("Cannot create folder", folder.substr(0, *level), errno);
  }
}

void RemoveFile(const std::string& path) {
  FaultPoint(FileCall::Remove, path);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("Cannot delete file", path, errno);
}

void RemoveFolderTree(const std::string& path) {
  FaultPoint(FileCall::RemoveFolder, path);
  const std::vector<std::string> left = RemoveAsFarAsPossible(path);
  if (!left.empty()) throw Error(left.front());
}

namespace {

// One folder of a removal: its open listing, and where its path ends in the walk's buffer.
struct RemovalLevel {
  DIR* dir;
  std::size_t end;
  std::size_t leftBefore;  // what had stayed when the walk entered it
};

// Deletes one file (or link), "" when it went or was not there, else the line that says why not.
std::string RemoveOne(const std::string& path) {
  if (std::string cause = InjectedCause(FileCall::Remove, path); !cause.empty()) {
    return "Cannot delete file \"" + path + "\". " + cause;
  }
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {};
  return "Cannot delete file \"" + path + "\". " + SystemMessage(errno);
}

// Deletes an emptied folder; as RemoveOne.
std::string RemoveEmptiedFolder(const std::string& path) {
  if (std::string cause = InjectedCause(FileCall::RemoveFolder, path); !cause.empty()) {
    return "Cannot delete folder \"" + path + "\". " + cause;
  }
  if (::rmdir(path.c_str()) == 0 || errno == ENOENT) return {};
  return "Cannot delete folder \"" + path + "\". " + SystemMessage(errno);
}

}  // namespace

// Depth first, with the open listings on the heap and the path in one buffer, so a tree a
// thousand levels deep costs no stack and no copy of the path per level.
std::vector<std::string> RemoveAsFarAsPossible(const std::string& path) {
  std::vector<std::string> left;
  std::string current = path;
  while (current.size() > 1 && current.back() == '/') current.pop_back();
  struct stat st {};
  if (current.empty() || ::lstat(current.c_str(), &st) != 0) {
    if (!current.empty() && !IsMissing(errno)) {
      left.push_back("Cannot delete \"" + current + "\". " + SystemMessage(errno));
    }
    return left;
  }
  if (!S_ISDIR(st.st_mode)) {
    if (std::string stayed = RemoveOne(current); !stayed.empty()) left.push_back(stayed);
    return left;
  }
  std::vector<RemovalLevel> levels;
  // Opens the folder `current` names; what cannot be listed stays, and is said to.
  auto enter = [&] {
    std::string cause = InjectedCause(FileCall::ListOpen, current);
    DIR* dir = cause.empty() ? ::opendir(current.c_str()) : nullptr;
    if (dir == nullptr) {
      if (cause.empty() && IsMissing(errno)) return;
      left.push_back("Cannot delete folder \"" + current + "\". " +
                     (cause.empty() ? SystemMessage(errno) : cause));
      return;
    }
    levels.push_back({dir, current.size(), left.size()});
  };
  enter();
  while (!levels.empty()) {
    RemovalLevel& level = levels.back();
    current.resize(level.end);
    std::string cause = InjectedCause(FileCall::ListNext, current);
    errno = 0;
    const dirent* d = cause.empty() ? ::readdir(level.dir) : nullptr;
    if (d == nullptr) {
      const int error = errno;
      const bool brokeOff = !cause.empty() || error != 0;
      const bool somethingStayed = left.size() > level.leftBefore;
      ::closedir(level.dir);
      levels.pop_back();
      if (brokeOff) {
        left.push_back("Cannot delete folder \"" + current + "\". " +
                       (cause.empty() ? SystemMessage(error) : cause));
        continue;
      }
      // A folder that stays for what stayed in it needs no line of its own.
      std::string stayed = RemoveEmptiedFolder(current);
      if (!stayed.empty() && !somethingStayed) left.push_back(stayed);
      continue;
    }
    const std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    const bool folder = d->d_type == DT_DIR;
    current += '/';
    current += name;
    if (d->d_type == DT_UNKNOWN) {
      struct stat entry {};
      if (::lstat(current.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode)) {
        enter();
        continue;
      }
    }
    if (folder) {
      enter();
    } else if (std::string stayed = RemoveOne(current); !stayed.empty()) {
      left.push_back(stayed);
    }
  }
  return left;
}

void RenameFile(const std::string& from, const std::string& to, bool replaceExisting) {
  FaultPoint(FileCall::Rename, from);
  if (replaceExisting) {
    if (::rename(from.c_str(), to.c_str()) != 0) Fail("Cannot rename file", from, errno);
    return;
  }
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  int error = errno;
  if (error != EINVAL && error != ENOSYS) Fail("Cannot rename file", from, error);
  // The file system cannot rename without replacing: a hard link fails when the name is taken.
  if (::link(from.c_str(), to.c_str()) != 0) Fail("Cannot rename file", from, errno);
  ::unlink(from.c_str());
}

FileTime UtcToLocal(FileTime utc) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(utc);
  struct tm local {};
  if (::localtime_r(&seconds, &local) == nullptr) return utc;
  return utc + std::chrono::seconds{local.tm_gmtoff};
}

}  // namespace lx::platform
