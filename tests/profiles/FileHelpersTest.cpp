/*
 * Checks the file name and path helpers, then the host's folder layout for each version index,
 * then the table of version names. The layout tests work inside a temporary folder: their fixture
 * redirects two system folders before each test and clears the redirection afterwards, since it
 * outlives the fixture object and would reach later tests.
 */
#include "profiles/FileHelpers.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "profiles/HostFolders.h"
#include "profiles/ProfilesMgr.h"
#include "profiles/VersionTable.h"

namespace lx {
namespace {

using test::Native;

TEST(FileHelpersTest, SanitizeFileName) {
  // Each refused character becomes one dash, so the length in characters stays the same. The
  // explicit length 10 covers nine characters plus the literal's closing zero; the tab, \x01 and
  // that zero give the three dashes.
  const std::pair<std::string, std::string> cases[] = {
      {"Service: Easter?", "Service- Easter-"},
      {"Gottesdienst Ä ß", "Gottesdienst Ä ß"},
      {"a\"b*c/d:e<f>g?h\\i|j", "a-b-c-d-e-f-g-h-i-j"},
      {std::string("tab\there\x01", 10), "tab-here--"},  // the zero too
      {"Plain name (2).jpg", "Plain name (2).jpg"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(SanitizeFileName(in), out) << in;
}

TEST(FileHelpersTest, FileNameWithoutExt) {
  // Only the last dot of the final path part starts the extension: "archive.tar.gz" keeps ".tar",
  // and the dot in "dir.v7" does not count.
  const std::pair<std::string, std::string> cases[] = {
      {Native("dir/Main.Backup.lyp"), "Main.Backup"},
      {Native("dir/Profile 2.lyp"), "Profile 2"},
      {Native("dir.v7/NoDot"), "NoDot"},
      {"archive.tar.gz", "archive.tar"},
      {".lyp", ""},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FileNameWithoutExt(in), out) << in;
}

TEST(FileHelpersTest, TrailingSlash) {
  const std::string d(1, platform::kPathDelim);
  // An empty path stays empty; a lone delimiter would turn it into the root.
  EXPECT_EQ(TlxProfilesMgr::TrailingSlash(""), "");
  EXPECT_EQ(TlxProfilesMgr::TrailingSlash("a" + d), "a" + d);
  // A forward slash counts as a closing delimiter even where kPathDelim is a different character.
  EXPECT_EQ(TlxProfilesMgr::TrailingSlash("a/"), "a/");
  EXPECT_EQ(TlxProfilesMgr::TrailingSlash("a"), "a" + d);
  EXPECT_EQ(TlxProfilesMgr::TrailingSlash(TlxProfilesMgr::TrailingSlash("a")), "a" + d);
}

TEST(FileHelpersTest, PathExistsAndFlush) {
  test::TempFolder temp;
  EXPECT_TRUE(PathExistsQuiet(temp.Path()));
  EXPECT_FALSE(PathExistsQuiet(temp / "missing"));
  platform::File file(temp / "f.txt", platform::File::Mode::CreateAlways);
  file.Write("x", 1);
  // The flush works on the open file, so it has to come before Close.
  EXPECT_TRUE(FlushFile(file));
  file.Close();
  EXPECT_TRUE(PathExistsQuiet(temp / "f.txt"));
}

class HostLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { SetHostFolderOverrides(temp_ / "ProgramData", temp_ / "Public"); }
  void TearDown() override { SetHostFolderOverrides("", ""); }
  test::TempFolder temp_;
};

TEST_F(HostLayoutTest, FoldersOfEachVersion) {
  const std::string base = temp_ / "ProgramData/";
  EXPECT_EQ(CommonAppDataPath(), base);
  EXPECT_EQ(CommonDocumentsPath(), temp_ / "Public/");
  // The root stops at the version's own folder, and index 0 has no suffix;
  // DirectoryForVersionIndex goes on to Profiles below it.
  EXPECT_EQ(TlxProfilesMgr::RootDirectoryForVersionIndex(0), base + Native("Corvanta/Lyrimo/"));
  EXPECT_EQ(TlxProfilesMgr::RootDirectoryForVersionIndex(1),
            base + Native("Corvanta/Lyrimo.v6.1/"));
  EXPECT_EQ(TlxProfilesMgr::DirectoryForVersionIndex(2),
            base + Native("Corvanta/Lyrimo.v7/Profiles/"));
  EXPECT_EQ(TlxProfilesMgr::DirectoryForVersionIndex(3),
            base + Native("Corvanta/Lyrimo.v8/Profiles/"));
}

TEST_F(HostLayoutTest, OverridesMayEndInADelimiter) {
  // Replaces both values from SetUp; the empty second one drops that override.
  SetHostFolderOverrides(temp_ / "A/", "");
  EXPECT_EQ(CommonAppDataPath(), temp_ / "A/");
  // Without an override the system's folder is used, always with a delimiter at the end.
  EXPECT_TRUE(platform::IsPathDelim(CommonDocumentsPath().back()));
}

TEST(VersionTableTest, NamesAndSuffixes) {
  const char* suffixes[] = {"", ".v6.1", ".v7", ".v8"};
  const char* names[] = {"Lyrimo 2007-2009", "Lyrimo 6", "Lyrimo 7", "Lyrimo 8"};
  // Both arrays are read by index, so they need an entry for every version below kVersionCount.
  for (int i = 0; i < kVersionCount; ++i) {
    EXPECT_EQ(VersionFolderSuffix(i), suffixes[i]);
    EXPECT_EQ(VersionPrettyName(i), names[i]);
  }
  // An index outside the table gives an empty suffix, the same as index 0, while the name shows
  // the number.
  EXPECT_EQ(VersionFolderSuffix(7), "");
  EXPECT_EQ(VersionPrettyName(-1), "Lyrimo (version -1)");
}

}  // namespace
}  // namespace lx
