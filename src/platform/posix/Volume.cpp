/*
 * Reports the free bytes and the file system name of the volume under a folder. The name comes
 * from the mount type the kernel lists, refined by the block count. Failed queries do not throw:
 * they give -1 or an empty name, and an injected fault looks the same to the caller.
 */
#include "platform/Volume.h"

#include "platform/FaultInjection.h"
#include "platform/MountTypeName.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <sstream>
#include <string>

namespace lx::platform {

namespace {

// The kernel's type name of the mount that holds `folder`, found by its device number.
std::string MountTypeOf(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return {};
  std::string device = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string id, parent, majorMinor;
    fields >> id >> parent >> majorMinor;
    if (majorMinor != device) continue;
    // The number of optional fields before this separator varies, so the type cannot be found by
    // counting; 3 is the separator's length.
    auto dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    std::istringstream rest(line.substr(dash + 3));
    std::string type;
    rest >> type;
    return type;
  }
  return {};
}

}  // namespace

std::int64_t FreeSpaceOf(const std::string& folder) {
  if (FaultStrikes(FileCall::SpaceQuery, folder)) return -1;
  struct statvfs vfs {};
  if (folder.empty() || ::statvfs(folder.c_str(), &vfs) != 0) return -1;
  // f_bavail counts what unprivileged users may use, in units of f_frsize: 1000 blocks of 4096
  // bytes give 4096000.
  return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
}

std::string FileSystemNameOf(const std::string& folder) {
  if (FaultStrikes(FileCall::SpaceQuery, folder)) return {};
  std::string type = MountTypeOf(folder);
  if (type.empty()) return {};
  // Windows tells FAT32 from its small siblings by the cluster count.
  struct statfs fs {};
  const std::uint64_t blocks =
      ::statfs(folder.c_str(), &fs) == 0 ? static_cast<std::uint64_t>(fs.f_blocks) : 0;
  return FileSystemNameOfMount(type, blocks);
}

}  // namespace lx::platform
