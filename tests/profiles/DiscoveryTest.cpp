/*
 * Tests the two ways profiles are found, on folder trees built for each test. The standard search
 * looks below the program data folder of each version and takes the data folder from the
 * descriptor's text. The search below a given folder works from paths alone: version, name and
 * data folder all follow from where the descriptor lies. Sizes are not part of either search and
 * are calculated in a separate call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/ProfilesMgr.h"

namespace lx {
namespace {

using test::Native;

// Puts the version index before the name, so one comparison covers both, and keeps the order of
// the list.
std::vector<std::string> Names(const TlxProfileList& profiles) {
  std::vector<std::string> names;
  for (const auto& p : profiles)
    names.push_back(std::to_string(p->LYVersionIndex()) + " " + p->ProfileName());
  return names;
}

class DiscoveryTest : public test::HostFixture {};

TEST_F(DiscoveryTest, NothingInstalled) {
  EXPECT_TRUE(TlxProfilesMgr::GetInstalledVersions().empty());
  EXPECT_TRUE(TlxProfilesMgr::GetProfilesList().empty());
}

// Index 0 is the folder without a suffix and 3 is .v8. The .v7 path is a file, so 2 is absent. The
// result ascends although .v8 was created first.
TEST_F(DiscoveryTest, InstalledVersionsAreThoseWithARootFolder) {
  test::MakeFolder(temp_ / "ProgramData/Corvanta/Lyrimo.v8");
  test::MakeFolder(temp_ / "ProgramData/Corvanta/Lyrimo");
  test::WriteFile(temp_ / "ProgramData/Corvanta/Lyrimo.v7", "a file, not a folder");
  EXPECT_EQ(TlxProfilesMgr::GetInstalledVersions(), (std::vector<int>{0, 3}));
}

TEST_F(DiscoveryTest, StandardSearchOrdersVersionsThenNames) {
  std::string data = temp_ / "Data";
  // The descriptors are written out of order on purpose, so the sequence expected below has to
  // come from sorting.
  Descriptor("Lyrimo.v8", "Youth.lyp", data + "Y");
  Descriptor("Lyrimo.v7", "Profile 10.lyp", data + "10");
  Descriptor("Lyrimo.v7", "Profile 2.lyp", data + "2");
  Descriptor("Lyrimo.v7", "Main.Backup.lyp", data + "M");
  Descriptor("Lyrimo", "Old.lyp", data + "O");
  Descriptor("Lyrimo.v7", "notes.txt", "");
  TlxProfileList profiles = TlxProfilesMgr::GetProfilesList();
  // Versions ascend first, then names in logical order, with Profile 2 before Profile 10. Only the
  // last extension is cut off, so "Main.Backup" keeps its dot, and notes.txt is not listed.
  EXPECT_EQ(Names(profiles), (std::vector<std::string>{"0 Old", "2 Main.Backup", "2 Profile 2",
                                                       "2 Profile 10", "3 Youth"}));
  const TlxProfile& p2 = *profiles[2];
  EXPECT_EQ(p2.LYPPath(), TlxProfilesMgr::DirectoryForVersionIndex(2) + "Profile 2.lyp");
  EXPECT_EQ(p2.AppInstDataDir(), data + "2");
  // A total of -1 means not calculated yet, which keeps it apart from a real size of 0.
  EXPECT_EQ(p2.TotalSizeBytes(), -1);
  EXPECT_EQ(p2.ResourcesSizeBytes(), 0);
  EXPECT_EQ(p2.LYVersionPretty(), "Lyrimo 7");
  EXPECT_EQ(p2.LYVersionFolderSuffix(), ".v7");
}

TEST_F(DiscoveryTest, StandardSearchSkipsFoldersNamedLikeDescriptors) {
  Descriptor("Lyrimo.v7", "Real.lyp", temp_ / "Data");
  test::MakeFolder(temp_ / "ProgramData/Corvanta/Lyrimo.v7/Profiles/Trap.lyp");
  EXPECT_EQ(Names(TlxProfilesMgr::GetProfilesList()), (std::vector<std::string>{"2 Real"}));
}

TEST_F(DiscoveryTest, DescriptorWithoutDataFolderKey) {
  test::WriteFile(temp_ / "ProgramData/Corvanta/Lyrimo.v8/Profiles/Empty.lyp", "[Other]\nX=1\n");
  auto profiles = TlxProfilesMgr::GetProfilesList();
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(profiles[0]->AppInstDataDir(), "");
  TlxProfilesMgr::CalculateProfileSize(*profiles[0]);
  // Without a data folder the calculation still replaces the initial -1, here with 0.
  EXPECT_EQ(profiles[0]->TotalSizeBytes(), 0);
}

class DirectoryScanTest : public test::HostFixture {
 protected:
  // The text names a data folder as bait: if the scan opened the descriptor, that value would show
  // up in AppInstDataDir.
  std::string Touch(const std::string& relative) {
    std::string path = temp_ / relative;
    test::WriteFile(path, "[Profile]\nAppInstDataDir=never read\n");
    return path;
  }
};

TEST_F(DirectoryScanTest, DerivesEverythingFromThePath) {
  std::string lyp = Touch("Backup/Lyrimo/Old/Lyrimo.v7/Profiles/Main.Backup.lyp");
  auto profiles = TlxProfilesMgr::GetProfilesList(temp_ / "Backup");
  ASSERT_EQ(profiles.size(), 1u);
  const TlxProfile& p = *profiles[0];
  EXPECT_EQ(p.LYVersionIndex(), 2);  // the higher suffix wins
  EXPECT_EQ(p.ProfileName(), "Main.Backup");
  EXPECT_EQ(p.LYPPath(), lyp);
  // The data folder is the descriptor's path with " Data" in place of the extension; it need not
  // exist.
  EXPECT_EQ(p.AppInstDataDir(), temp_ / "Backup/Lyrimo/Old/Lyrimo.v7/Profiles/Main.Backup Data");
}

// The whole folder name has to match: "NotLyrimo.v7" gives 0 in spite of its ending. The unknown
// suffix .v9 and a path without any version folder give 0 as well.
TEST_F(DirectoryScanTest, VersionFromFolderNames) {
  Touch("s/Lyrimo.v8/a.lyp");
  Touch("s/x/Lyrimo.v6.1/b.lyp");
  Touch("s/Lyrimo/c.lyp");
  Touch("s/Lyrimo.v9/d.lyp");
  Touch("s/NotLyrimo.v7/e.lyp");
  Touch("s/f.lyp");
  auto profiles = TlxProfilesMgr::GetProfilesList(temp_ / "s");
  std::vector<std::string> names = Names(profiles);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"0 c", "0 d", "0 e", "0 f", "1 b", "3 a"}));
}

TEST_F(DirectoryScanTest, OnlyLowerCaseExtensionAndFilesCount) {
  Touch("s/upper.LYP");
  Touch("s/mixed.Lyp");
  Touch("s/real.lyp");
  Touch("s/real.lyp.bak");
  test::MakeFolder(temp_ / "s/folder.lyp");
  EXPECT_EQ(Names(TlxProfilesMgr::GetProfilesList(temp_ / "s")),
            (std::vector<std::string>{"0 real"}));
}

// The depth counts levels below the starting folder: 0 looks in that folder alone, 1 adds "one", 2
// adds "one/two". A depth of -1 sets no limit and finds as much as leaving the argument out.
TEST_F(DirectoryScanTest, DepthLimit) {
  Touch("s/top.lyp");
  Touch("s/one/mid.lyp");
  Touch("s/one/two/deep.lyp");
  auto count = [&](int depth) {
    return TlxProfilesMgr::GetProfilesList(temp_ / "s", depth).size();
  };
  EXPECT_EQ(count(0), 1u);
  EXPECT_EQ(count(1), 2u);
  EXPECT_EQ(count(2), 3u);
  EXPECT_EQ(count(-1), 3u);
  EXPECT_EQ(TlxProfilesMgr::GetProfilesList(temp_ / "s").size(), 3u);
  // The folder may be given with or without a delimiter at its end.
  EXPECT_EQ(TlxProfilesMgr::GetProfilesList(temp_ / "s/", 0).size(), 1u);
}

TEST_F(DirectoryScanTest, MissingFolderAndCancel) {
  EXPECT_TRUE(TlxProfilesMgr::GetProfilesList(temp_ / "missing").empty());
  Touch("s/a.lyp");
  // Set before the call starts, so the scan has to notice it without finding a.lyp first. Cleared
  // again, the same flag lets the next scan find the file.
  std::atomic<bool> cancel{true};
  EXPECT_TRUE(TlxProfilesMgr::GetProfilesList(temp_ / "s", -1, cancel).empty());
  cancel = false;
  EXPECT_EQ(TlxProfilesMgr::GetProfilesList(temp_ / "s", -1, cancel).size(), 1u);
}

}  // namespace
}  // namespace lx
