#include "profiles/VolumeQueries.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TempFolder.h"
#include "platform/Paths.h"

namespace lx {
namespace {

TEST(VolumeQueriesTest, PathsThatDoNotExistYetUseTheirNearestFolder) {
  test::TempFolder temp;
  std::int64_t free = GetFreeSpaceBytes(temp.Path());
  ASSERT_GT(free, 0);
  // Free space changes while others write; the same volume gives about the same figure.
  std::int64_t deeper = GetFreeSpaceBytes(temp / "not/yet/there/archive.lyprofile");
  EXPECT_GT(deeper, 0);
  EXPECT_LT(std::llabs(deeper - free), std::int64_t{1} << 30);

  std::string name = GetFileSystemName(temp.Path());
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(GetFileSystemName(temp / "not/yet/archive.lyprofile"), name);
}

TEST(VolumeQueriesTest, NothingToAskAbout) {
  EXPECT_EQ(GetFreeSpaceBytes(""), -1);
  EXPECT_EQ(GetFileSystemName(""), "");
}

}  // namespace
}  // namespace lx
