// Descriptors in UTF-16 given a data folder whose bytes are not all UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "archive/DescriptorRewrite.h"
#include "platform/File.h"
#include "platform/Paths.h"

namespace lx {
namespace {

using test::TempFolder;
using test::WriteFile;

std::string Utf16(const std::u16string& units, bool bigEndian) {
  std::string bytes = bigEndian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
  for (const char16_t u : units) {
    const char hi = static_cast<char>(u >> 8);
    const char lo = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

TEST(DescriptorRewriteTest, BytesThatAreNoUtf8BecomeReplacementCharactersInUtf16) {
  const char16_t slash = static_cast<char16_t>(platform::kPathDelim);
  struct Case {
    std::string folder;
    std::u16string written;
  };
  const std::vector<Case> cases = {
      // A Latin-1 letter must not swallow the two characters after it.
      {"caf\xE9-ab", u"caf\uFFFD-ab"},
      // A stray continuation byte must not take the next character with it.
      {"a\x80z", u"a\uFFFDz"},
      // An overlong "/" is no delimiter; an encoded surrogate is no character.
      {"x\xE0\x80\xAFy", u"x\uFFFD\uFFFD\uFFFDy"},
      {"s\xED\xA0\x80t", u"s\uFFFD\uFFFD\uFFFDt"},
      // Cut short at the end: each byte stands for one replacement.
      {"e\xE2\x82", u"e\uFFFD\uFFFD"},
      // Well-formed text is kept, a character past U+FFFF as its surrogate pair.
      {"Gr\xC3\xBC\xC3\x9F\xF0\x9F\x98\x80", u"Gr\u00FC\u00DF\U0001F600"},
  };
  for (const bool bigEndian : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.folder) + (bigEndian ? " BE" : " LE"));
      TempFolder temp;
      WriteFile(temp / "in.lyp", Utf16(u"[Profile]\r\nAppInstDataDir=C:\\Old\r\n", bigEndian));
      RewriteAppInstDataDir(temp / "in.lyp", temp / "out.lyp", c.folder);
      EXPECT_EQ(platform::ReadWholeFile(temp / "out.lyp"),
                Utf16(u"[Profile]\r\nAppInstDataDir=" + c.written + slash + u"\r\n", bigEndian));
    }
  }
}

}  // namespace
}  // namespace lx
