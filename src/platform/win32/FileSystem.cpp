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
#include "platform/PathParts.h"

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

// Virus scanners and indexers open a file just written for a moment; a delete or a rename then
// fails with a sharing violation, or with "access denied" while the delete is pending, and
// succeeds a moment later. `call` is tried again for up to about two seconds on those errors;
// returns ERROR_SUCCESS or the last error.
template <typename Call>
DWORD WithHoldRetry(Call call) {
  constexpr int kTries = 40;
  constexpr DWORD kPauseMs = 50;
  for (int attempt = 1;; ++attempt) {
    if (call()) return ERROR_SUCCESS;
    const DWORD error = ::GetLastError();
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                      error == ERROR_ACCESS_DENIED;
    if (!held || attempt == kTries) return error;
    ::Sleep(kPauseMs);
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
                                   FindExSearchNameMatch, nullptr, 0)) {
    if (handle_ == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      // An empty folder has no "." in some file systems' listings.
      if (error != ERROR_FILE_NOT_FOUND) error_ = error;
      pendingFirst_ = false;
    }
  }
  ~FolderSearch() {
    if (handle_ != INVALID_HANDLE_VALUE) ::FindClose(handle_);
  }
  FolderSearch(const FolderSearch&) = delete;
  FolderSearch& operator=(const FolderSearch&) = delete;

  // The next entry; false at the end and when the listing failed (LastError() then tells why).
  bool Next(WIN32_FIND_DATAW& data) {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    for (;;) {
      if (pendingFirst_) {
        pendingFirst_ = false;
        data = first_;
      } else if (!::FindNextFileW(handle_, &data)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_NO_MORE_FILES) error_ = error;
        return false;
      }
      const std::wstring_view name = data.cFileName;
      if (name != L"." && name != L"..") return true;
    }
  }
  DWORD LastError() const { return error_; }

 private:
  WIN32_FIND_DATAW first_{};
  HANDLE handle_;
  bool pendingFirst_ = true;
  DWORD error_ = ERROR_SUCCESS;
};

std::string LeftoverLine(const char* what, std::wstring_view path, const std::string& cause) {
  return std::string(what) + " \"" + Shown(path) + "\". " + cause;
}

// Removes a file, or a link to a folder (RemoveDirectoryW removes the link, not the target);
// "" when it went or was not there, else the line that says why not.
std::string RemoveSingle(const std::wstring& path, bool folder) {
  const char* what = folder ? "Cannot delete folder" : "Cannot delete file";
  const std::string injected =
      InjectedCause(folder ? FileCall::RemoveFolder : FileCall::Remove, Shown(path));
  if (!injected.empty()) return LeftoverLine(what, path, injected);
  const DWORD error = WithHoldRetry(
      [&] { return folder ? ::RemoveDirectoryW(path.c_str()) : ::DeleteFileW(path.c_str()); });
  if (error == ERROR_SUCCESS || IsMissing(error)) return {};
  return LeftoverLine(what, path, win32::SystemMessage(error));
}

bool IsRealFolder(DWORD attr) {
  return (attr & FILE_ATTRIBUTE_DIRECTORY) != 0 && (attr & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// Removes a folder and all inside it, depth first, going on past what cannot be removed; each
// thing that stays adds a line to `left`. The open searches are kept on the heap and the path in
// one buffer, so a tree thousands of levels deep costs no stack and no copy of the path per level.
void RemoveTree(const std::wstring& folder, std::vector<std::string>& left) {
  struct Level {
    std::unique_ptr<FolderSearch> search;
    std::size_t end;         // where this level's path ends in `path`
    std::size_t leftBefore;  // what had stayed when the walk entered it
  };
  std::wstring path = folder;
  std::vector<Level> levels;
  auto enter = [&] {
    const std::string injected = InjectedCause(FileCall::ListOpen, Shown(path));
    if (!injected.empty()) {
      left.push_back(LeftoverLine("Cannot delete folder", path, injected));
      return;
    }
    levels.push_back({std::make_unique<FolderSearch>(path), path.size(), left.size()});
  };
  enter();
  WIN32_FIND_DATAW data{};
  while (!levels.empty()) {
    path.resize(levels.back().end);
    const std::string injected = InjectedCause(FileCall::ListNext, Shown(path));
    if (!injected.empty() || !levels.back().search->Next(data)) {
      const DWORD error = levels.back().search->LastError();
      const bool somethingStayed = left.size() > levels.back().leftBefore;
      levels.pop_back();  // the search must be closed before its folder can go
      if (!injected.empty() || (error != ERROR_SUCCESS && !IsMissing(error))) {
        left.push_back(LeftoverLine("Cannot delete folder", path,
                                    injected.empty() ? win32::SystemMessage(error) : injected));
        continue;
      }
      // A folder that stays for what stayed in it needs no line of its own.
      std::string stayed = RemoveSingle(path, true);
      if (!stayed.empty() && !somethingStayed) left.push_back(std::move(stayed));
      continue;
    }
    path += L'\\';
    path += data.cFileName;
    MakeWritable(path, data.dwFileAttributes);
    if (IsRealFolder(data.dwFileAttributes)) {
      enter();
    } else if (std::string stayed =
                   RemoveSingle(path, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
               !stayed.empty()) {
      left.push_back(std::move(stayed));
    }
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

std::optional<DirEntry> EntryOf(const std::string& path) {
  FaultPoint(FileCall::Stat, path);
  if (path.empty()) return std::nullopt;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // No "drive not ready" box for an empty card reader.
  const UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS);
  const BOOL read =
      ::GetFileAttributesExW(win32::WideLongPath(path).c_str(), GetFileExInfoStandard, &data);
  const DWORD error = read ? ERROR_SUCCESS : ::GetLastError();
  ::SetErrorMode(previous);
  if (!read) {
    // A drive or share that is not there is as absent as a missing file: a shortcut to a
    // network folder long gone must not fail a whole export.
    if (IsMissing(error) || error == ERROR_NOT_READY || error == ERROR_BAD_NETPATH ||
        error == ERROR_BAD_NET_NAME || error == ERROR_INVALID_NAME) {
      return std::nullopt;
    }
    Fail("Cannot read the attributes of", path, error);
  }
  DirEntry entry;
  entry.name = LastPart(path);
  entry.attr = data.dwFileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_DEVICE);
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    entry.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                           data.nFileSizeLow);
  }
  entry.lastWriteUtc = win32::FromFileTime(data.ftLastWriteTime);
  return entry;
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

bool RemoveEmptyFolder(const std::string& path) {
  return ::RemoveDirectoryW(TrimmedLongPath(path).c_str()) != 0;
}

void RemoveFile(const std::string& path) {
  FaultPoint(FileCall::Remove, path);
  const std::wstring wide = win32::WideLongPath(path);
  const DWORD error = WithHoldRetry([&] { return ::DeleteFileW(wide.c_str()); });
  if (error != ERROR_SUCCESS && !IsMissing(error)) Fail("Cannot delete file", path, error);
}

void RemoveFolderTree(const std::string& path) {
  FaultPoint(FileCall::RemoveFolder, path);
  const std::vector<std::string> left = RemoveAsFarAsPossible(path);
  if (!left.empty()) throw Error(left.front());
}

std::vector<std::string> RemoveAsFarAsPossible(const std::string& path) {
  std::vector<std::string> left;
  if (path.empty()) return left;
  const std::wstring target = TrimmedLongPath(path);
  const DWORD attr = ::GetFileAttributesW(target.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (!IsMissing(error))
      left.push_back(LeftoverLine("Cannot delete", target, win32::SystemMessage(error)));
    return left;
  }
  MakeWritable(target, attr);
  if (IsRealFolder(attr)) {
    RemoveTree(target, left);
  } else if (std::string stayed = RemoveSingle(target, (attr & FILE_ATTRIBUTE_DIRECTORY) != 0);
             !stayed.empty()) {
    left.push_back(std::move(stayed));
  }
  return left;
}

void RenameFile(const std::string& from, const std::string& to, bool replaceExisting) {
  FaultPoint(FileCall::Rename, from);
  const DWORD flags = replaceExisting ? MOVEFILE_REPLACE_EXISTING : 0;
  const std::wstring source = win32::WideLongPath(from);
  const std::wstring dest = win32::WideLongPath(to);
  const DWORD error =
      WithHoldRetry([&] { return ::MoveFileExW(source.c_str(), dest.c_str(), flags); });
  if (error != ERROR_SUCCESS) Fail("Cannot rename file", from, error);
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
