#include "platform/FileSystem.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "FileTimes.h"
#include "SystemError.h"
#include "Utf16.h"
#include "WidePath.h"
#include "platform/Error.h"
#include "platform/FaultInjection.h"

namespace lx::platform {

namespace {

using win32::Fail;

DWORD AttributesOf(const std::string& path) {
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  return ::GetFileAttributesW(win32::WideLongPath(path).c_str());
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The extended-length form without a trailing delimiter (the root keeps its own).
std::wstring TrimmedLongPath(const std::string& path) {
  std::wstring wide = win32::WideLongPath(path);
  std::size_t root = win32::LongPathRootLength(wide);
  while (wide.size() > root && (wide.back() == L'\\' || wide.back() == L'/')) wide.pop_back();
  return wide;
}

// A path as the user knows it, for messages: without the extended-length prefix.
std::string Shown(std::wstring_view longPath) {
  if (longPath.substr(0, 8) == L"\\\\?\\UNC\\") return "\\\\" + win32::Narrow(longPath.substr(8));
  if (longPath.substr(0, 4) == L"\\\\?\\") return win32::Narrow(longPath.substr(4));
  return win32::Narrow(longPath);
}

// Creates every missing level of `folder`: upward to the deepest level that exists, then
// downward creating the rest. Levels are marked by their ends in one buffer, so a path thousands
// of levels deep costs neither recursion nor a copy of the path per level.
void CreateTree(const std::wstring& folder) {
  std::wstring path = folder;
  const std::size_t root = win32::LongPathRootLength(path);
  // Runs `call` on the level that ends at `end` by cutting the buffer there for the call.
  auto atLevel = [&path](std::size_t end, auto call) {
    const wchar_t kept = end < path.size() ? path[end] : L'\0';
    if (end < path.size()) path[end] = L'\0';
    const auto result = call(path.c_str());
    if (end < path.size()) path[end] = kept;
    return result;
  };
  std::vector<std::size_t> missing;  // ends of the levels to create, deepest first
  for (std::size_t end = path.size();;) {
    const DWORD attr = atLevel(end, ::GetFileAttributesW);
    if (attr != INVALID_FILE_ATTRIBUTES) {
      if ((attr & FILE_ATTRIBUTE_DIRECTORY) != 0) break;
      Fail("Cannot create folder", Shown(std::wstring_view(path).substr(0, end)),
           ERROR_ALREADY_EXISTS);
    }
    missing.push_back(end);
    const std::size_t cut = end == 0 ? std::wstring::npos : path.rfind(L'\\', end - 1);
    if (cut == std::wstring::npos || cut < root) break;
    end = cut;
  }
  for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
    // Someone else may have made it in the meantime.
    const DWORD error = atLevel(*level, [](const wchar_t* name) -> DWORD {
      if (::CreateDirectoryW(name, nullptr)) return ERROR_SUCCESS;
      const DWORD failure = ::GetLastError();
      const DWORD attr = ::GetFileAttributesW(name);
      const bool madeByOther = failure == ERROR_ALREADY_EXISTS && attr != INVALID_FILE_ATTRIBUTES &&
                               (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
      return madeByOther ? ERROR_SUCCESS : failure;
    });
    if (error != ERROR_SUCCESS) {
      Fail("Cannot create folder", Shown(std::wstring_view(path).substr(0, *level)), error);
    }
  }
}

// Read-only entries would refuse deletion; a tree removal removes them all the same.
void MakeWritable(const std::wstring& path, DWORD attr) {
  if ((attr & FILE_ATTRIBUTE_READONLY) != 0) {
    ::SetFileAttributesW(path.c_str(), attr & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  }
}

// One open search of a folder's entries, "." and ".." left out; closed when it goes.
class FolderSearch {
 public:
  explicit FolderSearch(const std::wstring& folder)
      : handle_(::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &first_,
                                   FindExSearchNameMatch, nullptr, 0)) {}
  ~FolderSearch() {
    if (handle_ != INVALID_HANDLE_VALUE) ::FindClose(handle_);
  }
  FolderSearch(const FolderSearch&) = delete;
  FolderSearch& operator=(const FolderSearch&) = delete;

  bool Next(WIN32_FIND_DATAW& data) {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    for (;;) {
      if (pendingFirst_) {
        pendingFirst_ = false;
        data = first_;
      } else if (!::FindNextFileW(handle_, &data)) {
        return false;
      }
      const std::wstring_view name = data.cFileName;
      if (name != L"." && name != L"..") return true;
    }
  }

 private:
  WIN32_FIND_DATAW first_{};
  HANDLE handle_;
  bool pendingFirst_ = true;
};

// Removes a file, or a link to a folder (RemoveDirectoryW removes the link, not the target).
void RemoveSingle(const std::wstring& path, bool folder) {
  BOOL done = folder ? ::RemoveDirectoryW(path.c_str()) : ::DeleteFileW(path.c_str());
  if (!done) {
    DWORD error = ::GetLastError();
    if (!IsMissing(error))
      Fail(folder ? "Cannot delete folder" : "Cannot delete file", Shown(path), error);
  }
}

bool IsRealFolder(DWORD attr) {
  return (attr & FILE_ATTRIBUTE_DIRECTORY) != 0 && (attr & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// Removes a folder and all inside it, depth first. The open searches are kept on the heap and
// the path in one buffer, so a tree thousands of levels deep costs no stack and no copy of the
// path per level.
void RemoveTree(const std::wstring& folder) {
  struct Level {
    std::unique_ptr<FolderSearch> search;
    std::size_t end;  // where this level's path ends in `path`
  };
  std::wstring path = folder;
  std::vector<Level> levels;
  levels.push_back({std::make_unique<FolderSearch>(path), path.size()});
  WIN32_FIND_DATAW data{};
  while (!levels.empty()) {
    path.resize(levels.back().end);
    if (!levels.back().search->Next(data)) {
      levels.pop_back();  // the search must be closed before its folder can go
      if (!::RemoveDirectoryW(path.c_str())) {
        DWORD error = ::GetLastError();
        if (!IsMissing(error)) Fail("Cannot delete folder", Shown(path), error);
      }
      continue;
    }
    path += L'\\';
    path += data.cFileName;
    MakeWritable(path, data.dwFileAttributes);
    if (IsRealFolder(data.dwFileAttributes)) {
      levels.push_back({std::make_unique<FolderSearch>(path), path.size()});
    } else {
      RemoveSingle(path, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    }
  }
}

void RemoveEntry(const std::wstring& path, DWORD attr) {
  MakeWritable(path, attr);
  if (IsRealFolder(attr)) {
    RemoveTree(path);
  } else {
    RemoveSingle(path, (attr & FILE_ATTRIBUTE_DIRECTORY) != 0);
  }
}

}  // namespace

std::optional<FolderIdentity> IdentityOf(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  // Backup semantics: the only way CreateFileW opens a folder.
  HANDLE handle = ::CreateFileW(win32::WideLongPath(folder).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<FolderIdentity> identity;
  // ReFS and some network file systems need all 128 bits of the file ID to tell folders apart.
  FILE_ID_INFO wide{};
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandleEx(handle, FileIdInfo, &wide, sizeof wide)) {
    FolderIdentity id;
    id.volume = wide.VolumeSerialNumber;
    std::memcpy(&id.index, wide.FileId.Identifier, sizeof id.index);
    std::memcpy(&id.indexHigh, wide.FileId.Identifier + sizeof id.index, sizeof id.indexHigh);
    identity = id;
  } else if (::GetFileInformationByHandle(handle, &info)) {
    FolderIdentity id;
    id.volume = info.dwVolumeSerialNumber;
    id.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity = id;
  }
  ::CloseHandle(handle);
  if (identity && !identity->IsKnown()) return std::nullopt;
  return identity;
}

bool PathExistsQuiet(const std::string& path) {
  // No "drive not ready" box for an empty card reader or a disconnected network drive.
  UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS);
  bool exists = AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
  ::SetErrorMode(previous);
  return exists;
}

bool DirectoryExists(const std::string& path) {
  DWORD attr = AttributesOf(path);
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const std::string& path) {
  DWORD attr = AttributesOf(path);
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::int64_t FileSizeOf(const std::string& path) {
  if (path.empty()) return -1;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(win32::WideLongPath(path).c_str(), GetFileExInfoStandard, &data)) {
    return -1;
  }
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                   data.nFileSizeLow);
}

void CreateFolder(const std::string& path) {
  FaultPoint(FileCall::CreateFolder, path);
  if (!::CreateDirectoryW(TrimmedLongPath(path).c_str(), nullptr)) {
    DWORD error = ::GetLastError();
    Fail("Cannot create folder", path, error);
  }
}

void CreateFolderTree(const std::string& path) {
  FaultPoint(FileCall::CreateFolder, path);
  if (path.empty()) Fail("Cannot create folder", path, ERROR_PATH_NOT_FOUND);
  CreateTree(TrimmedLongPath(path));
}

void RemoveFile(const std::string& path) {
  FaultPoint(FileCall::Remove, path);
  if (!::DeleteFileW(win32::WideLongPath(path).c_str())) {
    DWORD error = ::GetLastError();
    if (!IsMissing(error)) Fail("Cannot delete file", path, error);
  }
}

void RemoveFolderTree(const std::string& path) {
  FaultPoint(FileCall::Remove, path, "Cannot delete folder");
  if (path.empty()) return;
  std::wstring folder = TrimmedLongPath(path);
  DWORD attr = ::GetFileAttributesW(folder.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES) {
    DWORD error = ::GetLastError();
    if (IsMissing(error)) return;
    Fail("Cannot delete folder", path, error);
  }
  RemoveEntry(folder, attr);
}

void RenameFile(const std::string& from, const std::string& to, bool replaceExisting) {
  FaultPoint(FileCall::Rename, from);
  DWORD flags = replaceExisting ? MOVEFILE_REPLACE_EXISTING : 0;
  if (!::MoveFileExW(win32::WideLongPath(from).c_str(), win32::WideLongPath(to).c_str(), flags)) {
    DWORD error = ::GetLastError();
    Fail("Cannot rename file", from, error);
  }
}

FileTime UtcToLocal(FileTime utc) {
  FILETIME ft = win32::ToFileTime(utc);
  SYSTEMTIME system{};
  SYSTEMTIME local{};
  FILETIME systemFt{};
  FILETIME localFt{};
  // The offset that applied at that date, daylight saving time included. SYSTEMTIME drops the
  // sub-millisecond part, so only the difference is taken from it.
  if (!::FileTimeToSystemTime(&ft, &system) ||
      !::SystemTimeToTzSpecificLocalTime(nullptr, &system, &local) ||
      !::SystemTimeToFileTime(&system, &systemFt) || !::SystemTimeToFileTime(&local, &localFt)) {
    return utc;
  }
  return utc + (win32::FromFileTime(localFt) - win32::FromFileTime(systemFt));
}

}  // namespace lx::platform
