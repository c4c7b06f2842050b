// The shared UTF-8 and case helpers.
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lx::platform {
namespace {

TEST(Utf8, EncodesAndDecodesEachLength) {
  struct Case {
    char32_t codePoint;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0xE4, "\xC3\xA4"},              // ä
      {0x7FF, "\xDF\xBF"},             // last of two bytes
      {0x20AC, "\xE2\x82\xAC"},        // €
      {0xFFFD, "\xEF\xBF\xBD"},        // the replacement character
      {0x1F600, "\xF0\x9F\x98\x80"},   // an emoji
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},  // the highest code point
  };
  for (const Case& c : cases) {
    std::string out;
    AppendUtf8(out, c.codePoint);
    EXPECT_EQ(out, c.bytes) << static_cast<unsigned>(c.codePoint);
    const Utf8Char read = DecodeUtf8At(c.bytes, 0);
    EXPECT_TRUE(read.valid);
    EXPECT_EQ(read.codePoint, c.codePoint);
    EXPECT_EQ(read.length, c.bytes.size());
    EXPECT_TRUE(IsValidUtf8(c.bytes));
  }
}

TEST(Utf8, InvalidSequences) {
  const std::vector<std::string> invalid = {
      "\x80",              // a continuation byte alone
      "\xC3",              // cut short
      "\xE2\x82",          // cut short
      "\xC3(",             // no continuation byte
      "\xC0\x80",          // overlong NUL
      "\xE0\x80\x80",      // overlong
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF5\x80\x80\x80",  // no such lead byte
      "\xFF",
  };
  for (const std::string& text : invalid) {
    EXPECT_FALSE(IsValidUtf8(text)) << testing::PrintToString(text);
  }
  EXPECT_TRUE(IsValidUtf8(""));
  // Read one at a time, each starts no character: its lead byte is read alone, as itself.
  for (const std::string& text : invalid) {
    const Utf8Char read = DecodeUtf8At(text, 0);
    EXPECT_FALSE(read.valid) << testing::PrintToString(text);
    EXPECT_EQ(read.length, 1u) << testing::PrintToString(text);
    EXPECT_EQ(read.codePoint, static_cast<unsigned char>(text[0])) << testing::PrintToString(text);
  }

  // Leniently, a byte that starts nothing readable stands for itself and reading goes on.
  EXPECT_EQ(DecodeUtf8("a\xFF\xC3\xA4\xE2(b"),
            (std::vector<char32_t>{U'a', 0xFF, 0xE4, 0xE2, U'(', U'b'}));
}

TEST(Utf8, ReplacesEachByteThatIsNoUtf8) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string given, replaced;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80", "Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80"},
      {"caf\xE9!", "caf" + r + "!"},        // Latin-1
      {"a\x80\xBFz", "a" + r + r + "z"},    // stray continuation bytes
      {"\xC0\xAF", r + r},                  // overlong "/"
      {"\xE0\x80\xAF", r + r + r},          // overlong "/" in three bytes
      {"\xED\xA0\x80", r + r + r},          // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
      {"\xE2\x82(", r + r + "("},           // cut short by another character
      {"x\xF0\x9F\x98", "x" + r + r + r},   // cut short by the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithInvalidUtf8Replaced(c.given), c.replaced) << testing::PrintToString(c.given);
  }
}

TEST(Utf8, FoldsCase) {
  struct Case {
    char32_t given;
    char32_t folded;
  };
  const std::vector<Case> cases = {
      {U'a', U'A'},   {U'Z', U'Z'},   {U'1', U'1'},     {0xE4, 0xC4},    // ä
      {0xC4, 0xC4},   {0xF7, 0xF7},   {0xDF, 0xDF},                      // ÷ and ß stay
      {0xFF, 0x178},  {0x101, 0x100}, {0x13A, 0x139},   {0x17E, 0x17D},  // ÿ ā ĺ ž
      {0x131, 0x131}, {0x17F, 0x17F},                                    // ı and ſ stay
      {0x3C3, 0x3A3}, {0x3C2, 0x3A3}, {0x3A3, 0x3A3},                    // σ, final ς, Σ
      {0x436, 0x416}, {0x451, 0x401}, {0x4E00, 0x4E00},                  // ж ё, CJK stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FoldCase(c.given), c.folded) << static_cast<unsigned>(c.given);
  }
  EXPECT_EQ(FoldCaseByTable("Ärger ärger"), "ÄRGER ÄRGER");
  EXPECT_EQ(FoldCaseByTable("σοφος"), "ΣΟΦΟΣ");  // final sigma folds as sigma
  // Latin-1 bytes are not UTF-8: they stay as they are.
  EXPECT_EQ(FoldCaseByTable(std::string("b\xE4") + "d"), std::string("B\xE4") + "D");
  // So are overlong forms: folded as characters they would be one key with a name they are not.
  EXPECT_EQ(FoldCaseByTable("\xE0\x81\xA1"), "\xE0\x81\xA1");
}

TEST(Utf8, AsciiCase) {
  EXPECT_EQ(AsciiLower('Q'), 'q');
  EXPECT_EQ(AsciiLower('@'), '@');
  EXPECT_EQ(AsciiLower('\xC4'), '\xC4');
  EXPECT_EQ(LowerAscii("Resources\\ÄB.LNK"), "resources\\Äb.lnk");
  EXPECT_TRUE(EqualsIgnoringAsciiCase("Profile", "pROFILE"));
  EXPECT_TRUE(EqualsIgnoringAsciiCase("", ""));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("Profile", "Profiles"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("Ä", "ä"));  // only ASCII letters
  EXPECT_FALSE(EqualsIgnoringAsciiCase("[", "{"));
}

}  // namespace
}  // namespace lx::platform
