#pragma once

#include <cstdint>
#include <string>

namespace lx::platform {

// Free bytes available to the current user on the volume of `folder` (an existing folder or a
// name the system accepts), or -1 when the system cannot tell.
std::int64_t FreeSpaceOf(const std::string& folder);

// The file-system name of the volume of `folder` as Windows names it ("NTFS", "FAT32", "exFAT";
// on POSIX the kernel's name where Windows has none), or "" when unknown.
std::string FileSystemNameOf(const std::string& folder);

}  // namespace lx::platform
