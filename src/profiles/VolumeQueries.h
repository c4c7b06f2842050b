#pragma once

#include <cstdint>
#include <string>

namespace lx {

// Free bytes available to the current user on the volume of `path` (which need not exist yet:
// its nearest existing parent folder counts), or -1 when that cannot be found out.
std::int64_t GetFreeSpaceBytes(const std::string& path);

// The file-system name of the volume of `path` ("NTFS", "FAT32", "exFAT", ...), or "" when that
// cannot be found out.
std::string GetFileSystemName(const std::string& path);

}  // namespace lx
