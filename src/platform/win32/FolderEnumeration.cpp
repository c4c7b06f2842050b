#include <windows.h>

#include "FileTimes.h"
#include "SystemError.h"
#include "Utf16.h"
#include "WidePath.h"
#include "platform/FaultInjection.h"
#include "platform/FileSystem.h"
#include "platform/PathParts.h"
#include "platform/Paths.h"

namespace lx::platform {

namespace {

// Every bit the system reports, except 0x40: FILE_ATTRIBUTE_DEVICE here, which no file in a
// folder listing carries, but "link" to the caller, so it is set from the reparse tag instead.
std::uint32_t AttributesOf(const WIN32_FIND_DATAW& data) {
  std::uint32_t attr = data.dwFileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_DEVICE);
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
      (data.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
       data.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT)) {
    attr |= kAttrSymLink;
  }
  return attr;
}

// The folder part goes through the extended-length form so that long folders can be listed;
// the wildcard stays as given, since making it canonical would drop a trailing "." from "*.".
std::wstring SearchPattern(const std::string& pattern) {
  const std::string parent = ParentFolder(pattern);
  if (parent.empty()) return win32::Widen(pattern);
  std::wstring folder = win32::WideLongPath(parent);
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  return folder + win32::Widen(LastPart(pattern));
}

// A folder as the user knows it, for messages: without the extended-length prefix and the
// trailing delimiter (a drive's root keeps its own).
std::string ShownFolder(std::string folder) {
  if (folder.rfind("\\\\?\\UNC\\", 0) == 0) {
    folder = "\\\\" + folder.substr(8);
  } else if (folder.rfind("\\\\?\\", 0) == 0) {
    folder = folder.substr(4);
  }
  while (folder.size() > 3 && IsPathDelim(folder.back())) folder.pop_back();
  return folder;
}

}  // namespace

struct FolderEnumeration::Impl {
  HANDLE handle = INVALID_HANDLE_VALUE;  // invalid also when the folder holds no match
  bool open = false;
  bool pending = false;  // `data` holds an entry not yet handed out
  std::string folder;    // as the caller gave it, for messages
  WIN32_FIND_DATAW data{};
};

FolderEnumeration::FolderEnumeration(const std::string& pattern) : impl_(std::make_unique<Impl>()) {
  impl_->folder = ShownFolder(ParentFolder(pattern));
  FaultPoint(FileCall::ListOpen, impl_->folder);
  std::wstring search = SearchPattern(pattern);
  impl_->handle = ::FindFirstFileExW(search.c_str(), FindExInfoBasic, &impl_->data,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  impl_->pending = impl_->handle != INVALID_HANDLE_VALUE;
  if (impl_->pending) {
    impl_->open = true;
    return;
  }
  const DWORD error = ::GetLastError();
  // ERROR_FILE_NOT_FOUND: the folder is there, nothing in it matches. A missing folder (or a file
  // where a folder of the path should be) opens as not open; anything else is a folder that is
  // there but cannot be listed, which must not pass for an empty one.
  impl_->open = error == ERROR_FILE_NOT_FOUND;
  if (!impl_->open && error != ERROR_PATH_NOT_FOUND && error != ERROR_DIRECTORY) {
    win32::Fail("Cannot read folder", impl_->folder, error);
  }
}

FolderEnumeration::~FolderEnumeration() {
  Close();
}

bool FolderEnumeration::IsOpen() const {
  return impl_->open;
}

void FolderEnumeration::Close() {
  if (impl_->handle != INVALID_HANDLE_VALUE) ::FindClose(impl_->handle);
  impl_->handle = INVALID_HANDLE_VALUE;
  impl_->pending = false;
}

bool FolderEnumeration::Next(DirEntry& entry) {
  if (impl_->handle == INVALID_HANDLE_VALUE) return false;
  FaultPoint(FileCall::ListNext, impl_->folder);
  if (!impl_->pending && !::FindNextFileW(impl_->handle, &impl_->data)) {
    const DWORD error = ::GetLastError();
    // The end of the folder, or a listing that broke off: the rest must not pass for absent.
    if (error != ERROR_NO_MORE_FILES) win32::Fail("Cannot read folder", impl_->folder, error);
    return false;
  }
  impl_->pending = false;

  const WIN32_FIND_DATAW& data = impl_->data;
  entry = DirEntry{};
  entry.name = win32::Narrow(data.cFileName);
  // The listing carries the attributes itself; the point stands where the POSIX side reads them.
  FaultPoint(FileCall::Stat, impl_->folder + kPathDelim + entry.name);
  entry.attr = AttributesOf(data);
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    entry.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                           data.nFileSizeLow);
  }
  entry.lastWriteUtc = win32::FromFileTime(data.ftLastWriteTime);
  return true;
}

}  // namespace lx::platform
