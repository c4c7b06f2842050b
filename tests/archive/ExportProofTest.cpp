// The archive is proven where it lands: read back from the destination's medium before it
// replaces anything there.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "ExportTestSupport.h"
#include "ReadBackDrive.h"
#include "TempFolder.h"
#include "TempRedirect.h"
#include "archive/ProfileArchiver.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "profiles/Profile.h"

namespace lx {
namespace {

constexpr char kLastWeek[] = "the archive of last week";

struct Box {
  test::TempFolder root;
  std::string temp = root / "temp/";
  std::string out = root / "out/";
  std::string dest = out + "keep.lyprofile";
  test::TempRedirect overrideTemp{(test::MakeFolder(temp), temp)};
  std::string data = root / "host/Big data";
  TlxProfile profile{3, "Big", root / "host/Big.lyp", data};
  Box() {
    test::MakeFolder(out);
    test::WriteFile(dest, kLastWeek);
    test::WriteFile(profile.LYPPath(), "[Profile]\r\nAppInstDataDir=" + data + "\r\n");
    // Stored media, so that the middle of the archive is a member's data.
    std::string noise(3 * 1024 * 1024 + 17, '\0');
    std::uint32_t x = 12345;
    for (char& c : noise) {
      x = x * 1103515245u + 12345u;
      c = static_cast<char>(x >> 24);
    }
    test::WriteFile(data + test::Native("/Resources/Videos/big.mp4"), noise);
    test::WriteFile(data + test::Native("/main.db"), std::string(5000, 'd'));
    profile.SetTotalSizeBytes(static_cast<std::int64_t>(noise.size()) + 5000);
  }
};

// A copy that does not read back as written fails the export, names the destination, and is
// not kept: the archive that was there before stays as it was.
TEST(ExportProof, ACopyThatDoesNotReadBackIsNotKept) {
  const struct {
    const char* what;
    std::int64_t flipFromEnd;  // -1: no byte changed
    const char* readFailure;
    const char* expected;
  } cases[] = {
      {"a byte of a member's data", 0, "", "CRC-32 mismatch"},
      // The last byte of the last name in the central directory, before the 22-byte end record.
      {"a byte of the directory", 23, "", "where \"manifest.json\""},
      {"a read of the drive fails", -1, "Input/output error",
       "could not be read back: "
       "Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Box box;
    std::atomic<bool> cancel{false};
    int opened = 0;
    {
      bool flipped = false;
      test::ReadBackDrive drive(
          box.out,
          [&](const std::string& path) {
            if (c.flipFromEnd < 0 || flipped) return;
            flipped = true;
            test::FlipByte(path, c.flipFromEnd);
          },
          c.readFailure);
      try {
        TlxProfileArchiver::CreateArchive(box.dest, {&box.profile}, true, nullptr, cancel);
        ADD_FAILURE() << "the export succeeded";
      } catch (const Error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"" + box.dest + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
      }
      opened = drive.Opened();
    }
    EXPECT_GT(opened, 0);
    EXPECT_EQ(platform::ReadWholeFile(box.dest), kLastWeek);
    EXPECT_EQ(test::FolderNames(box.out), std::vector<std::string>{"keep.lyprofile"});
    EXPECT_TRUE(test::FolderNames(box.temp).empty());
  }
}

// A cancel while the copy is read back leaves the complete archive at the destination, and says
// that it was not proven; without the check, nothing is read back at all.
TEST(ExportProof, CancelWhileVerifyingKeepsTheCompleteArchive) {
  Box box;
  std::atomic<bool> cancel{false};
  std::vector<test::ProgressCall> calls;
  const TlxArchiveProgress progress = [&](const std::string& status, std::int32_t percent) {
    calls.push_back({status, percent});
    if (status.rfind("Verifying: ", 0) == 0) cancel = true;
  };
  EXPECT_EQ(TlxProfileArchiver::CreateArchive(box.dest, {&box.profile}, true, progress, cancel),
            TlxExportEnd::CancelledUnverified);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().status.rfind("Verifying: ", 0), 0u) << calls.back().status;
  EXPECT_EQ(test::ReadArchive(box.dest).names.back(), "manifest.json");
  EXPECT_EQ(test::FolderNames(box.out), std::vector<std::string>{"keep.lyprofile"});
  EXPECT_TRUE(test::FolderNames(box.temp).empty());
}

TEST(ExportProof, WithoutVerifyNothingIsReadBack) {
  Box box;
  std::atomic<bool> cancel{false};
  std::vector<std::string> statuses;
  test::ReadBackDrive drive(box.out, nullptr, "");
  EXPECT_EQ(TlxProfileArchiver::CreateArchive(
                box.dest, {&box.profile}, true,
                [&](const std::string& status, std::int32_t) { statuses.push_back(status); },
                cancel, false),
            TlxExportEnd::Complete);
  EXPECT_EQ(drive.Opened(), 0);
  for (const std::string& status : statuses)
    EXPECT_EQ(status.rfind("Verifying", 0), std::string::npos);
  EXPECT_EQ(statuses.back(), "Export complete");
  EXPECT_EQ(test::ReadArchive(box.dest).names.back(), "manifest.json");
}

}  // namespace
}  // namespace lx
