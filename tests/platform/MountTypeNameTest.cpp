#include <gtest/gtest.h>

#include "platform/MountTypeName.h"

namespace lx::platform {
namespace {

// FAT32 is what the 4 GiB check looks for: every mount that stands for it must say so, and
// nothing that has no such limit may.
TEST(MountTypeName, NamesMountsAsWindowsWould) {
  struct Case {
    const char* type;
    std::uint64_t blocks;
    const char* name;
  } const cases[] = {
      {"vfat", 65525, "FAT32"},
      {"vfat", 65524, "FAT"},
      {"msdos", 1u << 20, "FAT32"},
      {"fuse.fusefat", 0, "FAT32"},
      {"fuse.fusefat", 1u << 20, "FAT32"},
      {"exfat", 1u << 20, "exFAT"},
      {"fuse.exfat", 0, "exFAT"},
      {"ntfs3", 1u << 20, "NTFS"},
      {"ext4", 1u << 20, "ext4"},
      {"fuse.sshfs", 0, "fuse.sshfs"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileSystemNameOfMount(c.type, c.blocks), c.name) << c.type << " " << c.blocks;
  }
}

}  // namespace
}  // namespace lx::platform
