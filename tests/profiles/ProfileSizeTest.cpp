/*
 * Builds small data folders on disk, has the manager measure them, and checks the two byte counts
 * left in the profile: the whole folder, and the part under its top-level media folder. Each test
 * goes through one helper that makes a profile around a folder path and measures it. One test also
 * injects file-system faults while the measuring runs.
 */
#include <gtest/gtest.h>

#include "ErrorOf.h"
#include "FileFaults.h"
#include "TempFolder.h"
#include "profiles/Profile.h"
#include "profiles/ProfilesMgr.h"

namespace lx {
namespace {

// The results are written into the profile passed in, so it is returned for its two sizes to be
// read. Only the data folder varies between tests.
TlxProfile Measured(const std::string& dataFolder) {
  TlxProfile profile(2, "P", "unused.lyp", dataFolder);
  TlxProfilesMgr::CalculateProfileSize(profile);
  return profile;
}

TEST(ProfileSizeTest, CountsAllFilesAndTheMediaApart) {
  test::TempFolder temp;
  test::WriteFile(temp / "Data/main.db", std::string(1000, 'd'));
  test::WriteFile(temp / "Data/notes", std::string(10, 'n'));  // no dot
  test::WriteFile(temp / "Data/Resources/Videos/a.mp4", std::string(5000, 'v'));
  test::WriteFile(temp / "Data/Resources/Images/deep/b.jpg", std::string(300, 'i'));
  test::WriteFile(temp / "Data/Templates/Resources/t.txt", std::string(7, 't'));  // not the media
  test::WriteFile(temp / "Data/ResourcesOld/x.bin", std::string(20, 'x'));        // nor this
  test::MakeFolder(temp / "Data/Empty");
  TlxProfile profile = Measured(temp / "Data");
  // 1000 + 10 + 5000 + 300 + 7 + 20 = 6337; the empty folder adds nothing.
  EXPECT_EQ(profile.TotalSizeBytes(), 6337);
  // Only the two files under Data/Resources count here: 5000 + 300.
  EXPECT_EQ(profile.ResourcesSizeBytes(), 5300);
  // The data folder as the descriptor gives it, with a delimiter at the end, measures the same.
  EXPECT_EQ(Measured(temp / "Data/").TotalSizeBytes(), 6337);
}

TEST(ProfileSizeTest, MediaFolderInAnyCase) {
  test::TempFolder temp;
  test::WriteFile(temp / "Data/RESOURCES/Audio/a.mp3", std::string(400, 'a'));
  test::WriteFile(temp / "Data/media.db", std::string(100, 'm'));
  TlxProfile profile = Measured(temp / "Data");
  EXPECT_EQ(profile.TotalSizeBytes(), 500);
  EXPECT_EQ(profile.ResourcesSizeBytes(), 400);
}

// A folder below that cannot be listed, or a file that cannot be looked at, is no smaller profile:
// the measuring fails, naming it.
TEST(ProfileSizeTest, AFolderThatCannotBeReadFailsTheMeasuring) {
  for (const platform::FileCall call :
       {platform::FileCall::ListOpen, platform::FileCall::ListNext, platform::FileCall::Stat}) {
    SCOPED_TRACE(test::CallName(call));
    // Declared before the faults, so it is destroyed after them and its own destructor runs with
    // the hook already removed.
    test::TempFolder temp;
    test::WriteFile(temp / "Data/main.db", "db");
    test::WriteFile(temp / "Data/Resources/Images/b.jpg", "jpg");
    const std::string images = temp / "Data/Resources/Images";
    // A zone matches by path prefix, so the Images folder and b.jpg inside it both belong to it;
    // the 1 strikes the first such call.
    test::FileFaults faults({{"images", images}}, test::FaultPoint{call, "images", 1},
                            "Input/output error");
    const std::string error = test::ErrorOf([&] { Measured(temp / "Data"); });
    // Without a strike there would be no path to look for in the message.
    ASSERT_TRUE(faults.Struck());
    EXPECT_NE(error.find("\"" + faults.StruckPath() + "\". Input/output error"), std::string::npos)
        << error;
  }
}

TEST(ProfileSizeTest, MissingDataFolderMeasuresNothing) {
  test::TempFolder temp;
  for (const std::string& folder : {temp / "missing", std::string()}) {
    TlxProfile profile = Measured(folder);
    EXPECT_EQ(profile.TotalSizeBytes(), 0);
    EXPECT_EQ(profile.ResourcesSizeBytes(), 0);
  }
  // A regular file given as the data folder counts as no folder: 0, not its one byte.
  test::WriteFile(temp / "file", "x");
  EXPECT_EQ(Measured(temp / "file").TotalSizeBytes(), 0);
}

}  // namespace
}  // namespace lx
