// What only a POSIX system shows: names that depend on case, symbolic links, a single root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "HostFixture.h"
#include "platform/FileSystem.h"
#include "profiles/FileSearch.h"
#include "profiles/ProfilesMgr.h"
#include "profiles/VolumeQueries.h"

namespace lx {
namespace {

void Link(const std::string& target, const std::string& link) {
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
}

class PosixProfilesTest : public test::HostFixture {};

TEST_F(PosixProfilesTest, StandardSearchKeepsTheRealNameOfUpperCaseDescriptors) {
  std::string upper = Descriptor("Lyrimo.v8", "Loud.LYP", "/data/loud");
  std::string lower = Descriptor("Lyrimo.v8", "Twice.lyp", "/data/twice-lower");
  std::string other = Descriptor("Lyrimo.v8", "Twice.LYP", "/data/twice-upper");
  auto profiles = TlxProfilesMgr::GetProfilesList();
  ASSERT_EQ(profiles.size(), 3u);
  EXPECT_EQ(profiles[0]->ProfileName(), "Loud");
  EXPECT_EQ(profiles[0]->LYPPath(), upper);
  EXPECT_EQ(profiles[0]->AppInstDataDir(), "/data/loud");
  // Two files that differ only in case are two profiles, each read from its own file.
  EXPECT_EQ(profiles[1]->LYPPath(), other);
  EXPECT_EQ(profiles[1]->AppInstDataDir(), "/data/twice-upper");
  EXPECT_EQ(profiles[2]->LYPPath(), lower);
  EXPECT_EQ(profiles[2]->AppInstDataDir(), "/data/twice-lower");
}

TEST_F(PosixProfilesTest, DescriptorLinkedToNothingHasNoDataFolder) {
  test::MakeFolder(temp_ / "ProgramData/Corvanta/Lyrimo.v7/Profiles");
  Link(temp_ / "nowhere.lyp", temp_ / "ProgramData/Corvanta/Lyrimo.v7/Profiles/Dangling.lyp");
  auto profiles = TlxProfilesMgr::GetProfilesList();
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(profiles[0]->AppInstDataDir(), "");
}

TEST_F(PosixProfilesTest, HiddenFilesAreFoundAndMeasured) {
  test::WriteFile(temp_ / "Data/.hidden", std::string(11, 'h'));
  test::WriteFile(temp_ / "Data/Resources/.thumbs", std::string(4, 't'));
  std::vector<std::string> names;
  for (TlxFileSearch s(temp_ / "Data/*", 0); s.Found(); s.FindNext()) names.push_back(s.Name());
  EXPECT_TRUE(names.empty());
  TlxProfile profile(3, "P", "p.lyp", temp_ / "Data");
  TlxProfilesMgr::CalculateProfileSize(profile);
  EXPECT_EQ(profile.TotalSizeBytes(), 15);
  EXPECT_EQ(profile.ResourcesSizeBytes(), 4);
}

// A link back to a folder the walk is inside must not send the scan or the measuring round for
// ever; links elsewhere are still followed.
TEST_F(PosixProfilesTest, LinksToAncestorsAreNotFollowed) {
  test::WriteFile(temp_ / "Host/Lyrimo.v7/Profiles/A.lyp", "[Profile]\n");
  test::WriteFile(temp_ / "Host/Lyrimo.v7/Profiles/A Data/Resources/Images/x.jpg", "12345");
  test::WriteFile(temp_ / "Elsewhere/Lyrimo.v8/B.lyp", "[Profile]\n");
  test::WriteFile(temp_ / "Elsewhere/clip.mp4", "123");
  Link(temp_ / "Host", temp_ / "Host/Lyrimo.v7/Profiles/loop");
  Link(temp_ / "Host/Lyrimo.v7/Profiles/A Data",
       temp_ / "Host/Lyrimo.v7/Profiles/A Data/Resources/Images/up");
  Link(temp_ / "Elsewhere", temp_ / "Host/Lyrimo.v7/Profiles/A Data/Resources/more");

  auto profiles = TlxProfilesMgr::GetProfilesList(temp_ / "Host");
  std::vector<std::string> found;
  for (const auto& p : profiles)
    found.push_back(std::to_string(p->LYVersionIndex()) + p->ProfileName());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"2A", "3B"}));

  TlxProfile a(2, "A", "A.lyp", temp_ / "Host/Lyrimo.v7/Profiles/A Data");
  TlxProfilesMgr::CalculateProfileSize(a);
  // x.jpg, plus B.lyp (10 bytes) and clip.mp4 through the link elsewhere.
  EXPECT_EQ(a.TotalSizeBytes(), 5 + 10 + 3);
  EXPECT_EQ(a.ResourcesSizeBytes(), 5 + 10 + 3);
}

TEST(PosixVolumeQueriesTest, TheRootHoldsEveryPath) {
  EXPECT_GT(GetFreeSpaceBytes("/"), 0);
  EXPECT_GT(GetFreeSpaceBytes("//"), 0);
  EXPECT_GT(GetFreeSpaceBytes("/no-such-folder-lx/archive.lyprofile"), 0);
  EXPECT_FALSE(GetFileSystemName("/no-such-folder-lx").empty());
}

TEST(PosixVolumeQueriesTest, BareNameIsAskedAsItIs) {
  // The system answers for a name relative to the working folder only if it exists.
  EXPECT_EQ(GetFreeSpaceBytes("no-such-name-lx"), -1);
  EXPECT_EQ(GetFileSystemName("no-such-name-lx"), "");
}

}  // namespace
}  // namespace lx
