/*
 * Checks on POSIX that granting folder access reports success without touching the folder's mode
 * bits, and does so even for a path that does not exist.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempFolder.h"
#include "platform/AccessControl.h"

namespace lx {
namespace {

TEST(PosixAccessControlTest, GrantChangesNothing) {
  test::TempFolder temp;
  struct stat before {};
  ASSERT_EQ(::stat(temp.Path().c_str(), &before), 0);
  EXPECT_TRUE(platform::GrantFolderAccess(temp.Path()));
  EXPECT_TRUE(platform::GrantFolderAccess(temp / "missing"));
  struct stat after {};
  ASSERT_EQ(::stat(temp.Path().c_str(), &after), 0);
  EXPECT_EQ(before.st_mode, after.st_mode);
}

}  // namespace
}  // namespace lx
