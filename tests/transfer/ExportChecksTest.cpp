/*
 * Tests the checks an export passes before it runs: the space report, the order of refusals and
 * the figures returned with the result. The first tests call ExportSpaceProblems with volume
 * queries answered from a map; the later ones fill a FakeComputer and hand its Environment() and a
 * request to CheckExport or its two halves. The environment reads the FakeComputer through a
 * pointer, so a change made between two calls is seen by the next one, and the computer has to
 * outlive the environment.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FakeEnvironment.h"
#include "platform/Paths.h"
#include "profiles/ByteSize.h"
#include "transfer/ExportChecks.h"

namespace lx {
namespace {

constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;

struct Volume {
  std::int64_t free;
  std::string fs;
};

// Each query holds its own copy of the map, so it stays usable after the temporary map of the call
// is gone, while fsAsked is a bare pointer and must outlive the queries. at() throws
// std::out_of_range for a path that is not listed, so a test has to list each folder that gets
// asked about, spelled exactly as the check spells it.
TlxVolumeQueries Fake(const std::map<std::string, Volume>& volumes, int* fsAsked = nullptr) {
  return {[volumes](const std::string& p) { return volumes.at(p).free; },
          [volumes, fsAsked](const std::string& p) {
            if (fsAsked) ++*fsAsked;
            return volumes.at(p).fs;
          }};
}

class ExportChecks : public ::testing::Test {
 protected:
  // The expected texts write sizes with a point, such as 5.00 GB. The separator is set through a
  // free function and so outlasts the fixture object, which is why TearDown sets it again.
  void SetUp() override { SetSizeDecimalSeparator("."); }
  void TearDown() override { SetSizeDecimalSeparator(""); }
};

TEST_F(ExportChecks, TemporaryTooSmallAndDestinationFat32) {
  // 5 GiB against 2 GiB free gives the space block for the temporary drive, and NTFS gives it no
  // second block. The destination has 100 GiB free, so only its FAT32 limit is reported, and the
  // advice on reformatting closes the message.
  const std::string message = ExportSpaceProblems(
      5 * kGiB, "T:\\Temp\\", "E:\\",
      Fake({{"T:\\Temp\\", {2 * kGiB, "NTFS"}}, {"E:\\", {100 * kGiB, "FAT32"}}}));
  EXPECT_EQ(message,
            "Not enough space on the temporary drive.\r\nRequired: 5.00 GB\r\nAvailable: 2.00 "
            "GB\r\nLocation: T:\\Temp\\\r\n\r\nThe destination drive is formatted FAT32, which "
            "cannot hold files larger than 4 GB.\r\nArchive size: 5.00 GB\r\nLocation: "
            "E:\\\r\n\r\nPlease reformat the drive as exFAT (this will erase the drive; exFAT is "
            "recommended for use on both Windows and Mac), or choose a different destination.");
}

TEST_F(ExportChecks, SameSmallFat32VolumeGivesAllFourBlocks) {
  // Both folders are short of space and both are FAT32, so each of the two conditions is reported
  // for each folder. The lower-case "fat32" shows that the case of the file system name does not
  // matter.
  const std::string message =
      ExportSpaceProblems(5 * kGiB, "D:\\t\\", "D:\\out\\",
                          Fake({{"D:\\t\\", {kGiB, "fat32"}}, {"D:\\out\\", {kGiB, "fat32"}}}));
  // Position 0 means that the first block has no blank line before it; the other blocks are
  // searched for together with the blank line that separates them.
  EXPECT_EQ(message.find("Not enough space on the temporary drive."), 0u);
  const auto b = message.find("\r\n\r\nThe temporary drive is formatted FAT32");
  const auto c = message.find("\r\n\r\nNot enough space on the destination drive.");
  const auto d = message.find("\r\n\r\nThe destination drive is formatted FAT32");
  // These must stop the test: npos is the largest size value, so a comparison such as c < d would
  // hold even if the block for d were absent.
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(c, std::string::npos);
  ASSERT_NE(d, std::string::npos);
  EXPECT_LT(b, c);
  EXPECT_LT(c, d);
  EXPECT_NE(message.find("Please change your TEMP environment variable to a folder on a "
                         "non-FAT32 drive."),
            std::string::npos);
}

TEST_F(ExportChecks, Fat32LimitAndUnknownValues) {
  int asked = 0;
  // Free space of -1 stands for unknown and gives no space block, so any message from these
  // volumes can come only from the FAT32 limit.
  auto fat = Fake({{"T\\", {-1, "FAT32"}}, {"D\\", {-1, "FAT32"}}}, &asked);
  // Exactly 4 294 967 295 bytes still fits; the file systems are not even asked.
  EXPECT_EQ(ExportSpaceProblems(4294967295LL, "T\\", "D\\", fat), "");
  EXPECT_EQ(asked, 0);
  // One byte more is exactly 4 GiB, the first size that no longer fits.
  EXPECT_NE(ExportSpaceProblems(4294967296LL, "T\\", "D\\", fat), "");
  // Unknown free space and file system: nothing to report.
  EXPECT_EQ(
      ExportSpaceProblems(100 * kGiB, "T\\", "D\\", Fake({{"T\\", {-1, ""}}, {"D\\", {-1, ""}}})),
      "");
  // The trailing delimiter stays on the folder, and a bare file name gives an empty folder, which
  // CheckExport reports as the working folder.
  EXPECT_EQ(DestFolderOf("dir/sub/x.lyprofile"), "dir/sub/");
  EXPECT_EQ(DestFolderOf("x.lyprofile"), "");
}

// Three local profiles: 3 GiB with 1 GiB of media, 2 GiB without media, and one not measured.
struct LocalProfiles {
  TlxProfile withMedia{3, "With media", "a.lyp", "A"};
  TlxProfile plain{2, "Plain", "b.lyp", "B"};
  TlxProfile unmeasured{2, "Unmeasured", "c.lyp", "C"};
  LocalProfiles() {
    withMedia.SetTotalSizeBytes(3 * kGiB);
    withMedia.SetResourcesSizeBytes(kGiB);
    plain.SetTotalSizeBytes(2 * kGiB);
  }
  // The pointers lead into this object, so it has to outlive each request that carries them.
  std::vector<const TlxProfile*> All() const { return {&withMedia, &plain, &unmeasured}; }
};

TEST_F(ExportChecks, EachCheckRefusesWithItsTextInOrder) {
  const LocalProfiles local;
  const std::string hostText =
      "Lyrimo is currently running.\r\n\r\nPlease close Lyrimo before exporting profiles.";
  struct Case {
    const char* what;
    bool hostRunning;
    std::string path;
    bool anyProfile;
    std::int64_t tempFree;
    TlxRefusal refusal;
    TlxNotice notice;
    std::string text;
  };
  const std::vector<Case> cases = {
      // Each row breaks every later check too: the earliest one must be the one reported.
      {"host first", true, "", false, 0, TlxRefusal::HostRunning, TlxNotice::WarningDialog,
       hostText},
      {"then the path", false, "", false, 0, TlxRefusal::NoArchivePath, TlxNotice::None, ""},
      {"then the selection", false, "E:\\out.lyprofile", false, 0, TlxRefusal::NoSelection,
       TlxNotice::ResultText, "No profiles selected for export."},
      {"then the space", false, "E:\\out.lyprofile", true, kGiB, TlxRefusal::NoRoom,
       TlxNotice::ErrorDialog,
       "Not enough space on the temporary drive.\r\nRequired: 5.00 GB\r\nAvailable: 1.00 "
       "GB\r\nLocation: T:\\Temp\\"},
      {"all pass", false, "E:\\out.lyprofile", true, 5 * kGiB, TlxRefusal::None, TlxNotice::None,
       ""},
  };
  for (const Case& c : cases) {
    test::FakeComputer computer;
    computer.hostRunning = c.hostRunning;
    computer.free[computer.temp] = c.tempFree;
    TlxExportRequest request;
    request.ArchivePath = c.path;
    // IncludeResources keeps its default here; the expected 5.00 GB shows that media count by
    // default, as the sum would be 4 GiB without them.
    if (c.anyProfile) request.Profiles = local.All();
    const TlxTransferCheck check = CheckExport(request, computer.Environment());
    EXPECT_EQ(check.Refusal, c.refusal) << c.what;
    EXPECT_EQ(check.Notice, c.notice) << c.what;
    EXPECT_EQ(check.Text, c.text) << c.what;
    EXPECT_EQ(check.Passed(), c.refusal == TlxRefusal::None) << c.what;
  }
}

TEST_F(ExportChecks, FiguresOfTheSpaceCheck) {
  const LocalProfiles local;
  test::FakeComputer computer;
  // The fake finds folders by exact string, so the key needs the platform's own delimiter, just as
  // the check leaves it on the folder it cuts from the archive path.
  const std::string backup = std::string("Backup") + platform::kPathDelim;
  computer.free = {{computer.temp, 40 * kGiB}, {backup, 7 * kGiB}};
  TlxExportRequest request{backup + "out.lyprofile", local.All(), true};
  TlxTransferCheck check = CheckExport(request, computer.Environment());
  ASSERT_TRUE(check.Passed()) << check.Text;
  // The unmeasured profile counts 0; with media the whole data folders count.
  EXPECT_EQ(check.Figures.Required, 5 * kGiB);
  EXPECT_EQ(check.Figures.TempPath, "T:\\Temp\\");
  EXPECT_EQ(check.Figures.TempFree, 40 * kGiB);
  EXPECT_EQ(check.Figures.DestFolder, backup);
  EXPECT_EQ(check.Figures.DestFree, 7 * kGiB);

  request.IncludeResources = false;
  // Without media the first profile counts 3 - 1 = 2 GiB, and the one without media still counts 2
  // GiB.
  EXPECT_EQ(CheckExport(request, computer.Environment()).Figures.Required, 4 * kGiB);

  // A bare file name is written into the working folder: that is the folder asked about.
  request.ArchivePath = "out.lyprofile";
  const std::string here = std::string(".") + platform::kPathDelim;
  // The request still needs 4 GiB, so 1 GiB here refuses it. The temporary drive keeps its 40 GiB,
  // which leaves the destination as the only possible cause.
  computer.free[here] = kGiB;
  check = CheckExport(request, computer.Environment());
  EXPECT_EQ(check.Figures.DestFolder, here);
  EXPECT_EQ(check.Refusal, TlxRefusal::NoRoom);
  EXPECT_NE(check.Text.find("Location: " + here), std::string::npos) << check.Text;
}

TEST_F(ExportChecks, TheTwoHalvesAskTheHostOnce) {
  const LocalProfiles local;
  test::FakeComputer computer;
  const TlxTransferEnvironment env = computer.Environment();
  EXPECT_TRUE(CheckExportHost(env).Passed());
  // The request half does not ask about the host again, so a caller that uses the halves has to
  // run CheckExportHost itself. No free space is listed, so the space check has nothing to report.
  EXPECT_TRUE(CheckExportRequest({"E:\\x.lyprofile", local.All(), true}, env).Passed());
  EXPECT_EQ(computer.hostAsked, 1);
  // The environment was built before this change and still sees it, because its functions read the
  // computer when they are called.
  computer.hostRunning = true;
  EXPECT_EQ(CheckExportHost(env).Refusal, TlxRefusal::HostRunning);
}

}  // namespace
}  // namespace lx
