/*
 * Runs the wildcard search over two files and a subfolder in a temporary folder and checks what
 * each pattern and attribute mask lets through. The constructor already stands on the first match,
 * so callers test Found before reading an entry and call FindNext to move on.
 */
#include "profiles/FileSearch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TempFolder.h"

namespace lx {
namespace {

// A set makes the comparison independent of the order in which entries arrive, but it would also
// hide a name found twice.
std::set<std::string> Names(const std::string& pattern, std::uint32_t attr) {
  std::set<std::string> names;
  for (TlxFileSearch search(pattern, attr); search.Found(); search.FindNext()) {
    names.insert(search.Name());
  }
  return names;
}

class FileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(temp_ / "a.txt", "12345");
    test::WriteFile(temp_ / "README", "x");
    test::MakeFolder(temp_ / "sub.d");
  }
  test::TempFolder temp_;
};

TEST_F(FileSearchTest, StarDotStarAlsoFindsNamesWithoutDot) {
  using Set = std::set<std::string>;
  // The "." and ".." entries are reported too, so code that descends into folders has to skip
  // them.
  EXPECT_EQ(Names(temp_ / "*.*", platform::kAttrAny), (Set{".", "..", "a.txt", "README", "sub.d"}));
  EXPECT_EQ(Names(temp_ / "*.txt", platform::kAttrAny), (Set{"a.txt"}));
}

TEST_F(FileSearchTest, FoldersOnlyWhenAskedFor) {
  using Set = std::set<std::string>;
  // Plain files match even with an empty mask; the read-only and archive bits below add no folders
  // either.
  EXPECT_EQ(Names(temp_ / "*", 0), (Set{"a.txt", "README"}));
  EXPECT_EQ(Names(temp_ / "*", platform::kAttrReadOnly | platform::kAttrArchive),
            (Set{"a.txt", "README"}));
}

TEST_F(FileSearchTest, EntryDetails) {
  TlxFileSearch search(temp_ / "a.txt", platform::kAttrAny);
  ASSERT_TRUE(search.Found());
  EXPECT_EQ(search.Size(), 5);
  EXPECT_FALSE(search.IsFolder());
  EXPECT_EQ(search.SearchRec().Name, "a.txt");
  EXPECT_GT(search.TimeStampUTC().time_since_epoch().count(), 0);
  EXPECT_EQ(search.ExcludeAttr(), 0u);
  EXPECT_FALSE(search.FindNext());
  EXPECT_FALSE(search.Found());
}

TEST_F(FileSearchTest, MissingFolderFindsNothing) {
  TlxFileSearch search(temp_ / "missing/*", platform::kAttrAny);
  EXPECT_FALSE(search.Found());
  // Advancing after a search that found nothing is allowed and returns false.
  EXPECT_FALSE(search.FindNext());
}

}  // namespace
}  // namespace lx
