#include "platform/MountTypeName.h"

namespace lx::platform {

std::string FileSystemNameOfMount(const std::string& mountType, std::uint64_t blocks) {
  if (mountType == "vfat" || mountType == "msdos") return blocks >= 65525 ? "FAT32" : "FAT";
  // The FUSE driver reports no cluster count to go by; it is counted as FAT32 so that its 4 GiB
  // limit on a file is known before an export writes gigabytes only to fail at that limit.
  if (mountType == "fuse.fusefat") return "FAT32";
  if (mountType == "exfat" || mountType == "fuse.exfat" || mountType == "fuseblk.exfat") {
    return "exFAT";
  }
  if (mountType == "ntfs" || mountType == "ntfs3") return "NTFS";
  return mountType;
}

}  // namespace lx::platform
