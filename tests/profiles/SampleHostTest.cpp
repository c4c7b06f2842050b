// The profile store against the sample host the generator writes for this build.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/HostFolders.h"
#include "profiles/ProfilesMgr.h"
#include "profiles/Shortcut.h"

namespace lx {
namespace {

using test::Native;

// Points the host folder lookup at the sample host for the length of one test. The overrides are
// set through a free function, outside the fixture, so they have to be undone after each test.
class SampleHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ends with a delimiter, so the tests can append relative paths directly.
    host_ = test::SampleHostDir() + platform::kPathDelim;
    // A fatal failure here makes GoogleTest skip the test body, so the tests do not go on to
    // report misleading differences.
    ASSERT_TRUE(platform::DirectoryExists(host_ + "ProgramData")) << "no sample host in " << host_;
    SetHostFolderOverrides(host_ + "ProgramData", host_ + "Public Documents");
  }
  void TearDown() override { SetHostFolderOverrides("", ""); }
  std::string host_;
};

TEST_F(SampleHostTest, VersionsAndProfilesInOrder) {
  // These are version indexes, not product numbers: index 0 is shown as "Lyrimo 2007-2009", 2 as
  // "Lyrimo 7" and 3 as "Lyrimo 8".
  EXPECT_EQ(TlxProfilesMgr::GetInstalledVersions(), (std::vector<int>{0, 2, 3}));
  TlxProfileList profiles = TlxProfilesMgr::GetProfilesList();
  std::vector<std::string> names;
  for (const auto& p : profiles) {
    names.push_back(p->LYVersionPretty() + " / " + p->ProfileName());
    EXPECT_TRUE(platform::DirectoryExists(p->AppInstDataDir())) << p->AppInstDataDir();
    EXPECT_TRUE(platform::FileExists(p->LYPPath())) << p->LYPPath();
  }
  // Ordered by version first, then by name with numbers compared as numbers: "Profile 2" comes
  // before "Profile 10", which plain text order would reverse.
  EXPECT_EQ(names,
            (std::vector<std::string>{"Lyrimo 2007-2009 / Classic", "Lyrimo 7 / Main.Backup",
                                      "Lyrimo 7 / Profile 2", "Lyrimo 7 / Profile 10",
                                      "Lyrimo 8 / Gottesdienst Ä", "Lyrimo 8 / Youth Service"}));
}

TEST_F(SampleHostTest, SizesCountMediaUnderAnySpellingOfResources) {
  for (const auto& p : TlxProfilesMgr::GetProfilesList()) {
    TlxProfilesMgr::CalculateProfileSize(*p);
    EXPECT_GT(p->ResourcesSizeBytes(), 0) << p->ProfileName();
    // Strictly greater, so each sample profile must also hold some bytes outside its media folder.
    EXPECT_GT(p->TotalSizeBytes(), p->ResourcesSizeBytes()) << p->ProfileName();
  }
}

TEST_F(SampleHostTest, ShortcutsInADataFolderLeadOutOfIt) {
  std::string videos =
      host_ + Native("Public Documents/Corvanta/Lyrimo/Profile 2/Resources/Videos/");
  std::string audio = host_ + Native("Public Documents/Corvanta/Lyrimo/Profile 2/Resources/Audio/");
  // The expected path goes through LongPathName because the resolved one comes back in long form;
  // a short form in host_ would otherwise make equal paths differ.
  EXPECT_EQ(ResolveShortcut(videos + "Welcome - Shortcut.lnk", false),
            platform::LongPathName(host_ + Native("Shared Media/welcome.mp4")));
  EXPECT_EQ(ResolveShortcut(audio + "Loops - Shortcut.lnk", false),
            platform::LongPathName(host_ + Native("Shared Media/Loops")));
}

TEST_F(SampleHostTest, DirectoryScanOfTheHost) {
  // Here the folder to search is passed in, and the scan must find the same number of profiles as
  // the list above.
  TlxProfileList profiles = TlxProfilesMgr::GetProfilesList(host_ + "ProgramData");
  ASSERT_EQ(profiles.size(), 6u);
  std::map<std::string, int> versions;
  for (const auto& p : profiles) versions[p->ProfileName()] = p->LYVersionIndex();
  EXPECT_EQ(versions["Classic"], 0);
  EXPECT_EQ(versions["Profile 10"], 2);
  EXPECT_EQ(versions["Youth Service"], 3);
  // The second argument limits the scan: 2 finds none of the sample profiles, 3 finds all six.
  EXPECT_TRUE(TlxProfilesMgr::GetProfilesList(host_ + "ProgramData", 2).empty());
  EXPECT_EQ(TlxProfilesMgr::GetProfilesList(host_ + "ProgramData", 3).size(), 6u);
}

}  // namespace
}  // namespace lx
