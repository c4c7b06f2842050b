/*
 * Tests how installed version numbers become the targets offered for an import: 0 and 1 drop out,
 * the rest keep their order, and the highest is the default, or index -1 if none remain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/TargetVersions.h"

namespace lx {
namespace {

TEST(TargetVersions, OnlyLyrimo7AndUpWithTheHighestAsDefault) {
  const struct {
    std::vector<int> installed;
    std::vector<int> versions;
    std::vector<std::string> names;
    int defaultIndex;
  } cases[] = {
      {{0, 1, 3}, {3}, {"Lyrimo 8"}, 0},
      {{2, 3}, {2, 3}, {"Lyrimo 7", "Lyrimo 8"}, 1},
      {{0, 2}, {2}, {"Lyrimo 7"}, 0},
      {{0, 1}, {}, {}, -1},
      {{}, {}, {}, -1},
  };
  for (const auto& c : cases) {
    const TlxTargetVersions targets = TargetVersionsOf(c.installed);
    EXPECT_EQ(targets.Versions, c.versions);
    EXPECT_EQ(targets.Names, c.names);
    EXPECT_EQ(targets.DefaultIndex, c.defaultIndex);
  }
  const TlxTargetVersions both = TargetVersionsOf({2, 3});
  EXPECT_EQ(both.VersionAt(both.DefaultIndex), 3);
  EXPECT_EQ(both.VersionAt(0), 2);
  // An index out of range gives -1, so the DefaultIndex of an empty list can be passed in
  // unchecked.
  EXPECT_EQ(both.VersionAt(-1), -1);
  EXPECT_EQ(both.VersionAt(2), -1);
}

}  // namespace
}  // namespace lx
