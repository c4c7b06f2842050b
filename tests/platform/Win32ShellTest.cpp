// Runs under Wine against the shell's own objects.
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/Text.h"

namespace lx::platform {
namespace {

using test::TempFolder;
using test::WriteFile;

// Reduces a comparison result to -1, 0 or 1, since only its sign carries meaning; 7 becomes 1 and
// -3 becomes -1.
int Sign(int value) {
  return (value > 0) - (value < 0);
}

// Runs of digits compare as numbers, so 2 comes before 10 although "1" sorts before "2" as text.
// Case makes no difference, and an empty name comes first.
TEST(Win32Shell, LogicalOrderOfTheShell) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"Profile 2", "Profile 10", -1},
      {"file9.txt", "file10.txt", -1},
      {"abc", "ABC", 0},
      {"b", "a", 1},
      {"x2y10", "x2y9", 1},
      {"", "a", -1},
  };
  for (const auto& c : cases) {
    auto order = SystemCompareLogical(c.a, c.b);
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(Sign(*order), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(Win32Shell, ShortcutsMadeByTheShellReadBack) {
  TempFolder temp;
  WriteFile(temp / "media/clip.mp4", "video");
  // Covers a file and a folder as target, and the extension in both cases. The folder exists
  // because the file was written into it.
  struct Case {
    std::string link;
    std::string target;
  } cases[] = {
      {temp / "Clip.LNK", temp / "media/clip.mp4"},
      {temp / "Folder.lnk", temp / "media"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ShellCreateShortcut(c.link, c.target)) << c.link;
    EXPECT_TRUE(FileExists(c.link));
    EXPECT_EQ(ShellShortcutTarget(c.link, false), c.target) << c.link;
    EXPECT_EQ(ShellShortcutTarget(c.link, true), c.target) << c.link;
  }
}

TEST(Win32Shell, DamagedOrMissingShortcutsGiveNothing) {
  TempFolder temp;
  // The length is given because the text contains zero bytes: 1 + 3 + 7 = 11. Without it the
  // string would end after "L".
  WriteFile(temp / "broken.lnk", std::string("L\0\0\0garbage", 11));
  EXPECT_EQ(ShellShortcutTarget(temp / "broken.lnk", false), std::nullopt);
  EXPECT_EQ(ShellShortcutTarget(temp / "missing.lnk", false), std::nullopt);
}

TEST(Win32Text, DecimalSeparatorOfTheUser) {
  // The character depends on the user's settings, so the test asks only that there is one.
  std::string separator = UserDecimalSeparator();
  EXPECT_FALSE(separator.empty());
}

}  // namespace
}  // namespace lx::platform
