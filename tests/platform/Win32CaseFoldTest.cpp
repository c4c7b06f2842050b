// Runs under Wine against the system's own comparison of file names.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "WideText.h"
#include "platform/Utf8.h"

namespace lx::platform {
namespace {

using test::Wide;

bool SystemHoldsEqual(const std::string& a, const std::string& b) {
  const std::wstring wa = Wide(a);
  const std::wstring wb = Wide(b);
  return ::CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                                static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

// Two names are one key exactly when the system's ordinal comparison ignoring case holds them
// equal, in every script, not only those our own table knows.
TEST(Win32CaseFold, KeysAgreeWithTheSystemsOrdinalComparison) {
  const struct {
    const char* a;
    const char* b;
  } pairs[] = {
      {"Profile", "PROFILE"},
      {"Ärger", "äRGER"},
      {"straße", "STRASSE"},  // no one-to-many mapping for file names
      {"ß", "ẞ"},
      {"ÿ", "Ÿ"},
      {"ı", "I"},  // dotless i
      {"i", "İ"},  // dotted capital I
      {"ſ", "S"},  // long s
      {"ǆ", "Ǆ"},
      {"ǅ", "Ǆ"},
      {"σοφος", "ΣΟΦΟΣ"},
      {"ς", "σ"},
      {"ά", "Ά"},
      {"ж", "Ж"},
      {"ё", "Ё"},
      {"ѣ", "Ѣ"},            // Cyrillic extended
      {"ա", "Ա"},            // Armenian
      {"ა", "Ა"},          // Georgian Mkhedruli and Mtavruli
      {"ⴀ", "Ⴀ"},            // Georgian Nuskhuri and Asomtavruli
      {"ａｂｃ", "ＡＢＣ"},  // fullwidth
      {"ⓐ", "Ⓐ"},            // circled letters
      {"ⅰ", "Ⅰ"},            // Roman numerals
      {"ḁ", "Ḁ"},            // Latin Extended Additional
      {"ɐ", "Ɐ"},
      {"𐐨", "𐐀"},        // Deseret, outside the 16-bit plane
      {"𞤢", "𞤀"},  // Adlam
      {"K", "K"},        // Kelvin sign
      {"Å", "Å"},        // Angstrom sign
      {"µ", "Μ"},        // micro sign and Greek capital mu
      {"a", "b"},
      {"名前", "名前"},
  };
  int foldedByTheSystem = 0;
  for (const auto& p : pairs) {
    const bool system = SystemHoldsEqual(p.a, p.b);
    EXPECT_EQ(FoldCase(p.a) == FoldCase(p.b), system)
        << p.a << " / " << p.b << ": the system holds them " << (system ? "equal" : "different");
    if (system && FoldCaseByTable(p.a) != FoldCaseByTable(p.b)) ++foldedByTheSystem;
  }
  // The point of asking the system: it folds scripts our table does not know.
  EXPECT_GT(foldedByTheSystem, 0);
}

TEST(Win32CaseFold, BytesThatAreNotUtf8StayAsTheyAre) {
  EXPECT_EQ(FoldCase(std::string("bad \xFF byte")), std::string("BAD \xFF BYTE"));
  EXPECT_EQ(FoldCase(std::string("b\xE4") + "d"), std::string("B\xE4") + "D");
  EXPECT_EQ(FoldCase("\xED\xA0\x80x"), "\xED\xA0\x80X");  // an encoded surrogate is no UTF-8
  EXPECT_EQ(FoldCase(""), "");
}

}  // namespace
}  // namespace lx::platform
