#pragma once

#include <cstdint>
#include <string>

namespace lx::platform {

// The name Windows would give the file system a POSIX mount type stands for ("FAT32", "exFAT",
// "NTFS"), the mount type itself where Windows has none. `blocks` is the volume's size in
// clusters, by which Windows tells FAT32 from its smaller siblings.
std::string FileSystemNameOfMount(const std::string& mountType, std::uint64_t blocks);

}  // namespace lx::platform
