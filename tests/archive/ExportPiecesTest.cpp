// The export's smaller parts: archive names, the progress bridge, the copy and the exclusive
// temporary name.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "ErrorOf.h"
#include "ExportTestSupport.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "archive/CopyFileWithProgress.h"
#include "archive/ExclusiveFile.h"
#include "archive/ExportProfileNames.h"
#include "archive/ProgressBridge.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Utf8.h"

namespace lx {
namespace {

using platform::FoldCase;
using test::ProgressCall;

TEST(ExportProfileNames, UniqueAsFoldersOnWindows) {
  struct Case {
    std::vector<std::string> given;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {{"Main", "Youth"}, {"Main", "Youth"}},
      {{"Main", "main"}, {"Main", "main_1"}},
      {{"Default", "Default", "DEFAULT"}, {"Default", "Default_1", "DEFAULT_2"}},
      // A suffix another profile of the archive is already called is passed over.
      {{"A", "a", "a_1"}, {"A", "a_2", "a_1"}},
      {{"Gottesdienst Ä", "gottesdienst ä"}, {"Gottesdienst Ä", "gottesdienst ä_1"}},
      {{"Хор", "хор"}, {"Хор", "хор_1"}},
      // Names that are one folder once repaired for Windows are told apart too; the name itself
      // stays as it was.
      {{"Service 10:30", "Service 10-30"}, {"Service 10:30", "Service 10-30_1"}},
      {{"a?b", "A*B", "a|b_1"}, {"a?b", "A*B_2", "a|b_1"}},
      {{"CON", "CON_", "con."}, {"CON", "CON__1", "con."}},
      {{"Sunday.", "Sunday-", "Sunday "}, {"Sunday.", "Sunday-_1", "Sunday _1"}},
      // A name that can name no folder gets one.
      {{"..", ".", "", " . ", "Profile"},
       {"Profile", "Profile_1", "Profile_2", "Profile_3", "Profile_4"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UniqueArchiveNames(c.given), c.expected) << c.given.front();
  }
  EXPECT_EQ(FoldCase("straße Ÿÿ Ǆ"), "STRAßE ŸŸ Ǆ");
  EXPECT_EQ(FoldCase(std::string("bad \xFF byte")), std::string("BAD \xFF BYTE"));
}

TEST(ProgressBridge, PercentagesFollowTheBytesOfAllFiles) {
  std::vector<ProgressCall> calls;
  TProgressBridge bridge;
  bridge.ArchiveProgress = [&](const std::string& s, std::int32_t p) { calls.push_back({s, p}); };
  bridge.RangePercent = 50;
  bridge.StatusPrefix = "Adding: ";
  bridge.TotalBytes = 1000;
  const std::string dir = std::string("data") + platform::kPathDelim;
  bridge.OnZipProgress(dir + "a.db", 100);
  bridge.OnZipProgress(dir + "a.db", 400);
  bridge.OnZipProgress(dir + "b.mp4", 300);   // a.db's 400 now count as done
  bridge.OnZipProgress(dir + "c.mp4", 5000);  // more than measured: capped at the range
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].status, "Adding: a.db");
  EXPECT_EQ(calls[0].percent, 5);
  EXPECT_EQ(calls[1].percent, 20);
  EXPECT_EQ(calls[2].status, "Adding: b.mp4");
  EXPECT_EQ(calls[2].percent, 35);
  EXPECT_EQ(calls[3].percent, 50);

  TProgressBridge silent;  // TotalBytes 0: nothing reported
  silent.ArchiveProgress = bridge.ArchiveProgress;
  silent.OnZipProgress("x", 10);
  EXPECT_EQ(calls.size(), 4u);
}

TEST(CopyFileWithProgress, CopiesWithRisingProgressAndReplacesTheDestination) {
  test::TempFolder temp;
  const std::string source = temp / "source.bin";
  std::string bytes(2 * 1024 * 1024 + 5, 'q');
  bytes[12345] = 'x';
  test::WriteFile(source, bytes);
  const std::string dest = temp / "dest.bin";
  test::WriteFile(dest, "old");
  std::vector<ProgressCall> calls;
  std::atomic<bool> cancel{false};
  EXPECT_TRUE(CopyFileWithProgress(
      source, dest,
      [&](const std::string& s, std::int32_t p) {
        calls.push_back({s, p});
      },
      cancel, 50, 45));
  EXPECT_EQ(platform::ReadWholeFile(dest), bytes);
  // Several reports for a file of some megabytes, never going back, within 50 to 95, ending at
  // 95; the chunk size behind them is the copy's own business.
  ASSERT_GE(calls.size(), 3u);
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].status, "Copying 2.0 MB archive to destination (this may take a while)...");
    EXPECT_GE(calls[i].percent, 50);
    EXPECT_LE(calls[i].percent, 95);
    if (i > 0) {
      EXPECT_GE(calls[i].percent, calls[i - 1].percent);
    }
  }
  EXPECT_LT(calls.front().percent, 95);
  EXPECT_EQ(calls.back().percent, 95);
  EXPECT_EQ(test::FolderNames(temp.Path()), (std::vector<std::string>{"dest.bin", "source.bin"}));
}

// The user chose the destination and never heard of the file the copy goes to first: a copy that
// cannot create or write it names the destination, with the system's cause, and leaves what was
// there before.
TEST(CopyFileWithProgress, FailuresNameTheDestinationWithTheCause) {
  test::TempFolder temp;
  const std::string source = temp / "source.bin";
  test::WriteFile(source, std::string(3 << 20, 's'));
  std::atomic<bool> cancel{false};
  auto copy = [&](const std::string& dest) {
    return test::ErrorOf([&] { CopyFileWithProgress(source, dest, nullptr, cancel, 50, 45); });
  };
  const std::string unreachable = temp / "no such folder/x.lyprofile";
  std::string message = copy(unreachable);
  EXPECT_EQ(message.rfind("Cannot create file \"" + unreachable + "\". ", 0), 0u) << message;
  EXPECT_GT(message.size(), unreachable.size() + 24) << "no cause given";
  EXPECT_EQ(message.find(".tmp"), std::string::npos) << message;
#ifndef _WIN32
  const std::string dest = temp / "dest.lyprofile";
  test::WriteFile(dest, "the archive of last week");
  {
    test::FileSizeLimit limit(1 << 20);  // a disk that fills up half way
    message = copy(dest);
  }
  EXPECT_EQ(message, "Cannot write file \"" + dest + "\". " + std::strerror(EFBIG));
  EXPECT_EQ(platform::ReadWholeFile(dest), "the archive of last week");
  EXPECT_EQ(test::FolderNames(temp.Path()),
            (std::vector<std::string>{"dest.lyprofile", "source.bin"}));
#endif
}

TEST(ExclusiveFile, ATakenNameGetsANumber) {
  test::TempFolder temp;
  test::WriteFile(temp / "LYProfileExport_20240101120000.lyprofile", "someone else's");
  auto first = CreateExclusiveFile(temp.Path(), "LYProfileExport_20240101120000", ".lyprofile");
  auto second = CreateExclusiveFile(temp.Path(), "LYProfileExport_20240101120000", ".lyprofile");
  EXPECT_EQ(first->Path(), temp / "LYProfileExport_20240101120000_1.lyprofile");
  EXPECT_EQ(second->Path(), temp / "LYProfileExport_20240101120000_2.lyprofile");
  EXPECT_EQ(platform::ReadWholeFile(temp / "LYProfileExport_20240101120000.lyprofile"),
            "someone else's");
  const std::string stamp = LocalTimeStamp();
  EXPECT_EQ(stamp.size(), 14u);
  EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos);
}

}  // namespace
}  // namespace lx
