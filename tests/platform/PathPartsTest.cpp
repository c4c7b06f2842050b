/*
 * Checks the functions that cut a path into folder, last part and extension, using tables of paths
 * and expected pieces. Some expected values differ by system, because the delimiter and the
 * meaning of a drive colon do; member names are cut by one rule everywhere.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/PathParts.h"
#include "platform/Paths.h"

namespace lx::platform {
namespace {

// `path` with every "/" turned into this system's delimiter.
std::string Native(std::string path) {
  for (char& c : path) {
    if (c == '/') c = kPathDelim;
  }
  return path;
}

// The parent keeps its delimiter, so parent and last part together give the path back. Only a dot
// in the last part starts an extension, and a leading one counts: docs.old/Sunday has none, while
// the last part of docs/.lyp is all extension.
TEST(PathPartsTest, SplitsPathsAtTheSystemsDelimiters) {
  struct Case {
    const char* path;
    const char* parent;
    const char* last;
    const char* extension;
    const char* withoutExtension;
  } cases[] = {
      {"docs/Sunday.lyp", "docs/", "Sunday.lyp", ".lyp", "docs/Sunday"},
      {"docs/a.b.lyp", "docs/", "a.b.lyp", ".lyp", "docs/a.b"},
      {"Sunday", "", "Sunday", "", "Sunday"},
      {"docs/", "docs/", "", "", "docs/"},
      {"docs.old/Sunday", "docs.old/", "Sunday", "", "docs.old/Sunday"},
      {"docs/.lyp", "docs/", ".lyp", ".lyp", "docs/"},
      {"docs/a.", "docs/", "a.", ".", "docs/a"},
      {"/", "/", "", "", "/"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    const std::string path = Native(c.path);
    EXPECT_EQ(ParentFolder(path), Native(c.parent)) << c.path;
    EXPECT_EQ(ParentFolderOrDrive(path), Native(c.parent)) << c.path;
    EXPECT_EQ(LastPart(path), c.last) << c.path;
    EXPECT_EQ(ExtensionOf(path), c.extension) << c.path;
    EXPECT_EQ(WithoutExtension(path), Native(c.withoutExtension)) << c.path;
  }
}

TEST(PathPartsTest, ABackslashSplitsOnlyWhereTheSystemSaysSo) {
  const bool windows = kPathDelim == '\\';
  EXPECT_EQ(LastPart("a/b\\c.d"), windows ? "c.d" : "b\\c.d");
  EXPECT_EQ(ParentFolder("a/b\\c.d"), windows ? "a/b\\" : "a/");
  // Where the backslash splits, the dot belongs to the folder x.y, and z has no extension.
  EXPECT_EQ(ExtensionOf("x.y\\z"), windows ? "" : ".y\\z");
  // A drive colon ends the folder only where drives exist.
  EXPECT_EQ(ParentFolderOrDrive("C:Sunday.lyprofile"), windows ? "C:" : "");
  EXPECT_EQ(ParentFolder("C:Sunday.lyprofile"), "");
}

// A backslash is an ordinary character in these names even on Windows, so a name with no slash
// comes back whole.
TEST(PathPartsTest, MemberNamesSplitOnlyAtSlashes) {
  struct Case {
    const char* member;
    const char* last;
  } cases[] = {
      {"Sunday Data/Images/a.jpg", "a.jpg"},
      {"Sunday Data/Images/a\\b.jpg", "a\\b.jpg"},
      {"..\\..\\evil.exe", "..\\..\\evil.exe"},
      {"Sunday Data/", ""},
      {"plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(LastMemberPart(c.member), c.last) << c.member;
}

}  // namespace
}  // namespace lx::platform
