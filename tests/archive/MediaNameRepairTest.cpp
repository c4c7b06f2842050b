#include <gtest/gtest.h>

#include "archive/MediaNameRepair.h"

namespace lx {
namespace {

struct RepairCase {
  std::string stored;
  std::string repaired;
};

TEST(MediaNameRepairTest, RepairsEveryPartWindowsCannotHold) {
  const std::vector<RepairCase> cases = {
      {"profiles/Main/Main Data/Resources/Images/a:b?.jpg",
       "profiles/Main/Main Data/Resources/Images/a-b-.jpg"},
      {"profiles/Main/Main Data/Resources/Images/plain.jpg",
       "profiles/Main/Main Data/Resources/Images/plain.jpg"},
      {"profiles/Main/Main Data/Resources/", "profiles/Main/Main Data/Resources/"},
      {"", ""},
      {"a\\b.jpg", "a-b.jpg"},  // a backslash inside a part is a character like any other
      {std::string("x\x01\x1f\t") + '\0' + "y.jpg", "x----y.jpg"},
      {"q/\"*<>|.jpg", "q/-----.jpg"},
      {"Gottesdienst Ä/Lied ö.jpg", "Gottesdienst Ä/Lied ö.jpg"},
      // Device names, alone or before an extension, in any case, also as folders.
      {"CON", "CON_"},
      {"r/nul.jpg", "r/nul_.jpg"},
      {"r/Com1.tar.gz", "r/Com1_.tar.gz"},
      {"LPT9/x.jpg", "LPT9_/x.jpg"},
      {"r/AUX .txt", "r/AUX_ .txt"},
      {"r/prn", "r/prn_"},
      // COM and LPT with 0 and with the superscript digits Windows counts as digits.
      {"r/COM0.jpg", "r/COM0_.jpg"},
      {"r/lpt0", "r/lpt0_"},
      {"r/COM\u00b9", "r/COM\u00b9_"},
      {"r/lpt\u00b2.mp3", "r/lpt\u00b2_.mp3"},
      {"r/Com\u00b3 .txt.", "r/Com\u00b3_ .txt-"},
      {"r/COM\u00b4.jpg", "r/COM\u00b4.jpg"},
      {"r/COM10.jpg", "r/COM10.jpg"},
      {"r/LPT\u00b9\u00b9", "r/LPT\u00b9\u00b9"},
      {"r/CON .", "r/CON_ -"},
      {"r/nul..", "r/nul_.-"},
      {"r/CONSOLE.jpg", "r/CONSOLE.jpg"},
      {"r/ICON.jpg", "r/ICON.jpg"},
      {"r/con:.jpg", "r/con-.jpg"},
      // A trailing dot or blank would be dropped by Windows.
      {"r/abc.", "r/abc-"},
      {"r/abc ", "r/abc-"},
      {"r/abc. /x", "r/abc.-/x"},
      {"r/NUL.", "r/NUL_-"},
      {"r/a?.", "r/a--"},
      // "." and ".." are left for the caller to refuse; empty parts stay empty.
      {"../x.jpg", "../x.jpg"},
      {"a/./b//c", "a/./b//c"},
  };
  for (const RepairCase& c : cases) {
    EXPECT_EQ(RepairEntryName(c.stored), c.repaired) << c.stored;
    EXPECT_EQ(RepairEntryName(c.repaired), c.repaired) << "repairing twice changes nothing";
  }
}

TEST(MediaNameRepairTest, RecognisesShortcutMembers) {
  EXPECT_TRUE(IsShortcutEntry("profiles/P/P Data/Resources/link.lnk"));
  EXPECT_TRUE(IsShortcutEntry("x.LNK"));
  EXPECT_TRUE(IsShortcutEntry(".lnk"));
  EXPECT_FALSE(IsShortcutEntry("profiles/P/x.lnk/"));  // a folder
  EXPECT_FALSE(IsShortcutEntry("x.lnk-"));
  EXPECT_FALSE(IsShortcutEntry("x.lnkx"));
  EXPECT_FALSE(IsShortcutEntry("lnk"));
  EXPECT_FALSE(IsShortcutEntry(""));
  EXPECT_FALSE(IsShortcutEntry(RepairEntryName("x.lnk.")));
}

}  // namespace
}  // namespace lx
