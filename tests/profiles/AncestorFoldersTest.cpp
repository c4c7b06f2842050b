/*
 * Tests the guard that keeps a folder walk from running in circles through links. Enter refuses a
 * folder whose identity is already on the chain of its ancestors, and Leave takes the last entered
 * folder off again. The identities come from a replaced source, so the tests can imitate several
 * volumes and file systems without file IDs. The last test runs the size calculation and the
 * directory scan over real files with such a source in place.
 */
#include "profiles/AncestorFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "IdentitySourceOverride.h"
#include "TempFolder.h"
#include "profiles/Profile.h"
#include "profiles/ProfilesMgr.h"

namespace lx {
namespace {

using platform::FolderIdentity;

using test::IdentitySourceOverride;

constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

// These values cannot tell one folder from another. If they were compared like real ones, the
// second Enter would take "root/sub" for "root" and refuse it.
TEST(AncestorFolders, UnknownIdentitiesAreAlwaysEntered) {
  struct Case {
    const char* what;
    std::optional<FolderIdentity> identity;
  } cases[] = {
      {"index 0 (a share without file IDs)", FolderIdentity{7, 0, 0}},
      {"all zero", FolderIdentity{0, 0, 0}},
      {"64-bit invalid file ID", FolderIdentity{7, kAllOnes, 0}},
      {"128-bit invalid file ID", FolderIdentity{7, kAllOnes, kAllOnes}},
      {"unreadable", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IdentitySourceOverride same([&](const std::string&) { return c.identity; });
    AncestorFolders chain;
    EXPECT_TRUE(chain.Enter("root"));
    EXPECT_TRUE(chain.Enter("root/sub"));
    EXPECT_TRUE(chain.Enter("root/sub/sub"));
  }
}

TEST(AncestorFolders, KnownIdentitiesStopOnlyAtAnAncestor) {
  const std::map<std::string, FolderIdentity> ids = {
      {"root", {7, 1, 0}},         {"root/a", {7, 2, 0}}, {"root/a/link-to-root", {7, 1, 0}},
      {"root/b", {7, 2, 5}},  // differs from root/a in the high half only
      {"other-volume", {8, 1, 0}},
  };
  // `at` throws for a path that is not in the table, so an unexpected lookup fails the test
  // instead of passing as unknown.
  IdentitySourceOverride fake(
      [&](const std::string& folder) -> std::optional<FolderIdentity> { return ids.at(folder); });
  AncestorFolders chain;
  ASSERT_TRUE(chain.Enter("root"));
  ASSERT_TRUE(chain.Enter("root/a"));
  // A refused folder is not added to the chain and needs no Leave: the two calls below take off
  // "other-volume" and "root/a", which leaves "root".
  EXPECT_FALSE(chain.Enter("root/a/link-to-root"));
  // Has the same index as "root" but another volume, so it is a different folder.
  EXPECT_TRUE(chain.Enter("other-volume"));
  chain.Leave();
  chain.Leave();
  EXPECT_TRUE(chain.Enter("root/b"));
  chain.Leave();
  // A sibling that was left is no ancestor any more.
  EXPECT_TRUE(chain.Enter("root/a"));
}

// A file system that reports one identity for every folder (as shares without file IDs do)
// still has every folder walked: sizes and the directory scan see the whole tree.
TEST(AncestorFolders, WalksEnterEveryFolderWhenAllIdentitiesAreZero) {
  test::TempFolder temp;
  test::WriteFile(temp / "Data/main.db", std::string(100, 'd'));
  test::WriteFile(temp / "Data/db/more.db", std::string(20, 'm'));
  test::WriteFile(temp / "Data/Resources/Videos/deep/a.mp4", std::string(3000, 'v'));
  test::WriteFile(temp / "Scan/Lyrimo.v8/Profiles/Deep.lyp", "[Profile]\r\n");
  test::WriteFile(temp / "Scan/Top.lyp", "[Profile]\r\n");

  IdentitySourceOverride zero([](const std::string&) { return FolderIdentity{}; });

  TlxProfile profile(3, "P", "unused.lyp", temp / "Data");
  TlxProfilesMgr::CalculateProfileSize(profile);
  // 100 + 20 + 3000 bytes. Just the 3000 below Resources count as resources.
  EXPECT_EQ(profile.TotalSizeBytes(), 3120);
  EXPECT_EQ(profile.ResourcesSizeBytes(), 3000);

  std::vector<std::string> found;
  for (const auto& p : TlxProfilesMgr::GetProfilesList(temp / "Scan")) {
    found.push_back(p->ProfileName() + "@" + std::to_string(p->LYVersionIndex()));
  }
  // Sorted because the order of the scan is not what is tested here.
  std::sort(found.begin(), found.end());
  // Deep takes index 3 from the Lyrimo.v8 folder above it; Top has no such folder and gets 0.
  EXPECT_EQ(found, (std::vector<std::string>{"Deep@3", "Top@0"}));
}

}  // namespace
}  // namespace lx
