#include "profiles/Shortcut.h"

#include <gtest/gtest.h>

#include "ShellLinkBytes.h"
#include "TempFolder.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace lx {
namespace {

using test::ShellLinkBytes;

TEST(ShortcutTest, LocalBasePathFromTheFileItself) {
  EXPECT_EQ(ShortcutLocalBasePath(ShellLinkBytes("C:\\Media\\a.mp4")), "C:\\Media\\a.mp4");
  // With an item ID list in front, the link information starts after it.
  EXPECT_EQ(ShortcutLocalBasePath(ShellLinkBytes("C:\\Media\\b.mp4", 20)), "C:\\Media\\b.mp4");
  EXPECT_EQ(ShortcutLocalBasePath(ShellLinkBytes("C:\\x", 0)), "C:\\x");
}

TEST(ShortcutTest, DamagedLinksGiveNothing) {
  std::string good = ShellLinkBytes("C:\\Media\\a.mp4", 4);
  std::string noInfo = good;
  noInfo[20] = 0x01;  // HasLinkTargetIDList without HasLinkInfo
  std::string badClass = good;
  badClass[19] = 0x47;
  std::string hugeIdList = good;
  hugeIdList[76] = '\xFF';
  hugeIdList[77] = '\xFF';
  std::string hugeHeader = ShellLinkBytes("C:\\x");
  hugeHeader[76 + 4] = '\x7F';

  const std::string damaged[] = {
      "",     good.substr(0, 23), good.substr(0, 77), std::string(100, 'L'),
      noInfo, badClass,           hugeIdList,         hugeHeader};
  for (const std::string& data : damaged) EXPECT_EQ(ShortcutLocalBasePath(data), "");
  // Cut inside the path: what is there, up to the end of the data.
  EXPECT_EQ(ShortcutLocalBasePath(good.substr(0, good.find("Media") + 5)), "C:\\Media");
}

class ResolveShortcutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = temp_ / "target.mp4";
    test::WriteFile(target_, "video");
    test::MakeFolder(temp_ / "Loops");
  }
  std::string Link(const std::string& name, const std::string& target, int idList = -1) {
    std::string path = temp_ / name;
    test::WriteFile(path, ShellLinkBytes(platform::Utf8ToAnsi(target), idList));
    return path;
  }
  test::TempFolder temp_;
  std::string target_;
};

TEST_F(ResolveShortcutTest, ResolvesFilesAndFoldersWhateverTheCase) {
  EXPECT_EQ(ResolveShortcut(Link("Welcome - Shortcut.lnk", target_), false),
            platform::LongPathName(target_));
  EXPECT_EQ(ResolveShortcut(Link("CAPS.LNK", target_), false), platform::LongPathName(target_));
  std::string loops = temp_ / "Loops";
  EXPECT_EQ(ResolveShortcut(Link("Loops - Shortcut.lnk", loops), false),
            platform::LongPathName(loops));
}

TEST_F(ResolveShortcutTest, OtherPathsComeBackUnchanged) {
  EXPECT_EQ(ResolveShortcut(target_, false), target_);
  EXPECT_EQ(ResolveShortcut(temp_ / "missing.lnk", false), temp_ / "missing.lnk");
  EXPECT_EQ(ResolveShortcut(temp_ / "Song alias", false), temp_ / "Song alias");
  EXPECT_EQ(ResolveShortcut("", true), "");
}

TEST_F(ResolveShortcutTest, DamagedShortcutGivesEmptyText) {
  std::string path = temp_ / "broken.lnk";
  test::WriteFile(path, "not a shortcut at all, but long enough to be looked at");
  EXPECT_EQ(ResolveShortcut(path, false), "");
}

}  // namespace
}  // namespace lx
