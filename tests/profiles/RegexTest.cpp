/*
 * Pins the behaviour of the regex wrapper that callers depend on: replacing, UTF-8 and case
 * handling, named groups, and the error for a bad pattern. Several patterns here take names and
 * paths apart.
 */
#include "profiles/Regex.h"

#include <gtest/gtest.h>

#include "platform/Error.h"

namespace lx {
namespace {

TEST(RegexTest, ReplacesFirstOrEveryMatch) {
  // [^.]* cannot cross a dot, so only the last one can reach the end: ".lyp" goes and ".Backup"
  // stays.
  Regex lastExtension(R"(\.[^.]*$)");
  EXPECT_EQ(lastExtension.Replace("Main.Backup.lyp", ""), "Main.Backup");
  EXPECT_EQ(lastExtension.Replace("NoDot", ""), "NoDot");

  Regex blank(" ");
  // With false as third argument only the first match is replaced; the default replaces them all.
  EXPECT_EQ(blank.Replace("a b c", "_", false), "a_b c");
  EXPECT_EQ(blank.Replace("a b c", "_"), "a_b_c");
  // "$2$1" swaps the groups to "ba" and "$$" writes one dollar sign; the unmatched x and y stay.
  EXPECT_EQ(Regex("(a)(b)").Replace("xaby", "$2$1$$"), "xba$y");
}

TEST(RegexTest, MatchesUtf8AsCharacters) {
  // One character, two bytes: "." must take it whole.
  EXPECT_EQ(Regex(R"(\.[^.]$)").Replace("Gottesdienst.Ä", ""), "Gottesdienst");
  EXPECT_TRUE(Regex("^ä$", Regex::kIgnoreCase).Search("Ä"));
  // Bytes that are not UTF-8 (a name from an old disk) are matched, not refused.
  EXPECT_TRUE(
      Regex("x").Search(std::string("\xFF"
                                    "x",
                                    2)));
}

TEST(RegexTest, NamedGroups) {
  Regex unique(R"(^(?<base>.*?) \((?<number>\d+)\)$)");
  auto match = unique.Find("Profile (12)");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->Group("base"), "Profile");
  EXPECT_EQ(match->Group("number"), "12");
  EXPECT_EQ(match->Group(std::size_t{0}), "Profile (12)");
  // An unknown group name gives empty text and does not throw.
  EXPECT_EQ(match->Group("missing"), "");
  EXPECT_FALSE(unique.Find("Profile"));

  auto optional = Regex("(a)|(b)").Find("b");
  ASSERT_TRUE(optional);
  // A group in the alternative that was not taken reports itself as unmatched.
  EXPECT_FALSE(optional->Matched(1));
  EXPECT_TRUE(optional->Matched(2));
  EXPECT_EQ(optional->Position(), 0u);
}

TEST(RegexTest, VolumePathPatterns) {
  Regex lastPart(R"([\\/][^\\/]*$)");
  Regex anyNameCharacter(R"([^\\/])");
  EXPECT_EQ(lastPart.Replace(R"(C:\Data\file.zip)", "", false), R"(C:\Data)");
  EXPECT_EQ(lastPart.Replace("/mnt/usb/a", "", false), "/mnt/usb");
  EXPECT_FALSE(anyNameCharacter.Search(R"(\/\)"));
  EXPECT_FALSE(anyNameCharacter.Search(""));
}

TEST(RegexTest, InvalidPatternRaises) {
  EXPECT_THROW(Regex("(unclosed"), Error);
}

}  // namespace
}  // namespace lx
