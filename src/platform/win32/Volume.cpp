/*
 * Answers two questions about the volume that holds a folder: how much space is free and which
 * file system it uses. Both functions ask FaultStrikes first, so a failure can be simulated, and
 * report it just like a real one: -1 or an empty name.
 */
#include "platform/Volume.h"

#include <windows.h>

#include <algorithm>

#include "Utf16.h"
#include "WidePath.h"
#include "platform/FaultInjection.h"

namespace lx::platform {

namespace {

// Short paths go to the system as given (a bare name is the system's to judge); only those
// beyond MAX_PATH need the extended-length form.
std::wstring VolumeQueryPath(const std::string& folder) {
  std::wstring wide = win32::Widen(folder);
  // The terminating zero counts towards MAX_PATH (260), so 259 characters still go as given and
  // 260 do not.
  return wide.size() < MAX_PATH ? wide : win32::WideLongPath(folder);
}

}  // namespace

std::int64_t FreeSpaceOf(const std::string& folder) {
  if (FaultStrikes(FileCall::SpaceQuery, folder)) return -1;
  if (folder.empty()) return -1;
  // The space available to the calling user, which quotas can make smaller than the volume's total
  // free space.
  ULARGE_INTEGER available{};
  if (!::GetDiskFreeSpaceExW(VolumeQueryPath(folder).c_str(), &available, nullptr, nullptr)) {
    return -1;
  }
  return static_cast<std::int64_t>(available.QuadPart);
}

std::string FileSystemNameOf(const std::string& folder) {
  if (FaultStrikes(FileCall::SpaceQuery, folder)) return {};
  if (folder.empty()) return {};
  std::wstring path = VolumeQueryPath(folder);
  // The mount point is a leading part of the path, so room for the path and its zero is enough:
  // 300 characters get a buffer of 301.
  std::wstring mountPoint(std::max<std::size_t>(MAX_PATH, path.size() + 1), L'\0');
  if (!::GetVolumePathNameW(path.c_str(), mountPoint.data(),
                            static_cast<DWORD>(mountPoint.size()))) {
    return {};
  }
  wchar_t name[MAX_PATH + 1] = {};
  if (!::GetVolumeInformationW(mountPoint.c_str(), nullptr, 0, nullptr, nullptr, nullptr, name,
                               MAX_PATH + 1)) {
    return {};
  }
  return win32::Narrow(name);
}

}  // namespace lx::platform
