#include <windows.h>

#include "FileTimes.h"
#include "Utf16.h"
#include "WidePath.h"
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

}  // namespace

struct FolderEnumeration::Impl {
  HANDLE handle = INVALID_HANDLE_VALUE;  // invalid also when the folder holds no match
  bool open = false;
  bool pending = false;  // `data` holds an entry not yet handed out
  bool failed = false;
  WIN32_FIND_DATAW data{};
};

FolderEnumeration::FolderEnumeration(const std::string& pattern) : impl_(std::make_unique<Impl>()) {
  std::wstring search = SearchPattern(pattern);
  impl_->handle = ::FindFirstFileExW(search.c_str(), FindExInfoBasic, &impl_->data,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  impl_->pending = impl_->handle != INVALID_HANDLE_VALUE;
  // ERROR_FILE_NOT_FOUND: the folder is there, nothing in it matches.
  impl_->open = impl_->pending || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

FolderEnumeration::~FolderEnumeration() {
  Close();
}

bool FolderEnumeration::Failed() const {
  return impl_->failed;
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
  if (!impl_->pending && !::FindNextFileW(impl_->handle, &impl_->data)) {
    impl_->failed = ::GetLastError() != ERROR_NO_MORE_FILES;
    return false;
  }
  impl_->pending = false;

  const WIN32_FIND_DATAW& data = impl_->data;
  entry = DirEntry{};
  entry.name = win32::Narrow(data.cFileName);
  entry.attr = AttributesOf(data);
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    entry.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                           data.nFileSizeLow);
  }
  entry.lastWriteUtc = win32::FromFileTime(data.ftLastWriteTime);
  return true;
}

}  // namespace lx::platform
