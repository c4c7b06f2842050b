#include <gtest/gtest.h>

#include <string>

#include "platform/VersionRules.h"

namespace lx::platform {
namespace {

TEST(VersionRulesTest, StringBlockComesFromASingleTranslationOrTheUsersLanguage) {
  using namespace std::string_literals;
  struct Case {
    std::string translation;  // the table's raw bytes
    std::uint16_t userLanguage;
    const char* block;
  } cases[] = {
      // One entry: language then code page, both little-endian, in upper-case hex.
      {"\x09\x04\xE4\x04"s, 0x0407, "040904E4"},
      {"\x09\x04\xB0\x04"s, 0x0407, "040904B0"},
      {"\xAB\xCD\xEF\x00"s, 0x0407, "CDAB00EF"},
      {"\x00\x00\x00\x00"s, 0x0407, "00000000"},
      // No table, a short one or more than one entry: the user's language in UTF-16.
      {""s, 0x0407, "040704B0"},
      {"\x09\x04\xB0"s, 0x0c0a, "0C0A04B0"},
      {"\x09\x04\xB0\x04\x07\x04\xB0\x04"s, 0x0407, "040704B0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VersionStringBlock(c.translation, c.userLanguage), c.block)
        << "table of " << c.translation.size() << " bytes, user language " << c.userLanguage;
  }
}

TEST(VersionRulesTest, ValuesLoseOuterBlanksOnly) {
  struct Case {
    const char* value;
    const char* stored;
  } cases[] = {
      {"Corvanta", "Corvanta"},
      {"  Corvanta\t", "Corvanta"},
      {"\r\n2.2.5.0 \n", "2.2.5.0"},
      {" Copyright (C) Corvanta ", "Copyright (C) Corvanta"},
      {"   ", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimVersionValue(c.value), c.stored) << c.value;
}

TEST(VersionRulesTest, ProductBuildFallsBackToTheFileVersionWithoutOneTrailingZero) {
  struct Case {
    const char* productBuild;
    const char* fileVersion;
    const char* expected;
  } cases[] = {
      {"", "2.2.5.0", "2.2.5"},
      {"", "2.0.0.0", "2.0.0"},  // one ".0" only
      {"", "2.2.5", "2.2.5"},
      {"", "1.10", "1.10"},
      {"", "2.2.5.00", "2.2.5.00"},
      {"", ".0", ""},
      {"", "", ""},
      {"2.2.5 beta", "2.2.5.0", "2.2.5 beta"},
      {"3.1.0", "2.2.5.0", "3.1"},  // a build of its own takes the same rule
  };
  for (const Case& c : cases) {
    TVersionInfo info;
    info.FileVersion = c.fileVersion;
    info.ProductBuild = c.productBuild;
    FixUpProductBuild(info);
    EXPECT_EQ(info.ProductBuild, c.expected) << c.productBuild << " / " << c.fileVersion;
    EXPECT_EQ(info.FileVersion, c.fileVersion);
  }
}

}  // namespace
}  // namespace lx::platform
