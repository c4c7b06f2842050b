#include <gtest/gtest.h>

#include <map>
#include <string>

#include "transfer/ExportChecks.h"
#include "profiles/ByteSize.h"

namespace lx {
namespace {

constexpr std::int64_t GiB = 1024LL * 1024 * 1024;

struct Volume {
  std::int64_t free;
  std::string fs;
};

TlxVolumeQueries Fake(const std::map<std::string, Volume>& volumes, int* fsAsked = nullptr) {
  return {[volumes](const std::string& p) { return volumes.at(p).free; },
          [volumes, fsAsked](const std::string& p) {
            if (fsAsked) ++*fsAsked;
            return volumes.at(p).fs;
          }};
}

class ExportChecks : public ::testing::Test {
 protected:
  void SetUp() override { SetSizeDecimalSeparator("."); }
  void TearDown() override { SetSizeDecimalSeparator(""); }
};

TEST_F(ExportChecks, TemporaryTooSmallAndDestinationFat32) {
  const std::string message = ExportSpaceProblems(
      5 * GiB, "T:\\Temp\\", "E:\\",
      Fake({{"T:\\Temp\\", {2 * GiB, "NTFS"}}, {"E:\\", {100 * GiB, "FAT32"}}}));
  EXPECT_EQ(message,
            "Not enough space on the temporary drive.\r\nRequired: 5.00 GB\r\nAvailable: 2.00 "
            "GB\r\nLocation: T:\\Temp\\\r\n\r\nThe destination drive is formatted FAT32, which "
            "cannot hold files larger than 4 GB.\r\nArchive size: 5.00 GB\r\nLocation: "
            "E:\\\r\n\r\nPlease reformat the drive as exFAT (this will erase the drive; exFAT is "
            "recommended for use on both Windows and Mac), or choose a different destination.");
}

TEST_F(ExportChecks, SameSmallFat32VolumeGivesAllFourBlocks) {
  const std::string message =
      ExportSpaceProblems(5 * GiB, "D:\\t\\", "D:\\out\\",
                          Fake({{"D:\\t\\", {GiB, "fat32"}}, {"D:\\out\\", {GiB, "fat32"}}}));
  EXPECT_EQ(message.find("Not enough space on the temporary drive."), 0u);
  const auto b = message.find("\r\n\r\nThe temporary drive is formatted FAT32");
  const auto c = message.find("\r\n\r\nNot enough space on the destination drive.");
  const auto d = message.find("\r\n\r\nThe destination drive is formatted FAT32");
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
  auto fat = Fake({{"T\\", {-1, "FAT32"}}, {"D\\", {-1, "FAT32"}}}, &asked);
  // Exactly 4 294 967 295 bytes still fits; the file systems are not even asked.
  EXPECT_EQ(ExportSpaceProblems(4294967295LL, "T\\", "D\\", fat), "");
  EXPECT_EQ(asked, 0);
  EXPECT_NE(ExportSpaceProblems(4294967296LL, "T\\", "D\\", fat), "");
  // Unknown free space and file system: nothing to report.
  EXPECT_EQ(
      ExportSpaceProblems(100 * GiB, "T\\", "D\\", Fake({{"T\\", {-1, ""}}, {"D\\", {-1, ""}}})),
      "");
  EXPECT_EQ(DestFolderOf("dir/sub/x.lyprofile"), "dir/sub/");
  EXPECT_EQ(DestFolderOf("x.lyprofile"), "");
}

}  // namespace
}  // namespace lx
