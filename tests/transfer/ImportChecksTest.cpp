/*
 * Tests that an import is refused for the first thing that stands in its way, and that the space
 * it needs is summed correctly even from odd manifest sizes. The fixture sets up a FakeComputer
 * holding the archive and a manifest of three entries; Request() builds a request that passes, and
 * the tests then change the request, the manifest or the computer before they call CheckImport. A
 * request points at the fixture's manifest instead of copying it, so later changes to manifest_
 * reach requests that already exist.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "FakeEnvironment.h"
#include "profiles/ByteSize.h"
#include "transfer/ImportChecks.h"

namespace lx {
namespace {

constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
const std::string kArchive = "D:\\profiles.lyprofile";

class ImportChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSizeDecimalSeparator(".");
    // The fake's FileExists looks in this set, so without the entry each request would be refused
    // as having no valid archive.
    computer_.files.insert(kArchive);
    manifest_.Profiles = {
        {"One", 3, true, kGiB}, {"Two", 2, false, 2 * kGiB}, {"Three", 1, true, 0}};
  }
  void TearDown() override { SetSizeDecimalSeparator(""); }

  // The starting point that passes all checks. Entries 0 and 1 need 1 + 2 = 3 GiB, the figure that
  // the space texts below expect.
  TlxImportRequest Request() const {
    TlxImportRequest request;
    request.ArchivePath = kArchive;
    request.Manifest = &manifest_;
    request.SelectedIndices = {0, 1};
    request.TargetVersion = 3;
    return request;
  }

  test::FakeComputer computer_;
  TlxProfileManifest manifest_;
};

TEST_F(ImportChecks, EachCheckRefusesWithItsTextInOrder) {
  struct Case {
    const char* what;
    // A plain function pointer, which only lambdas without captures convert to, so a row can
    // change nothing but the computer and the request it is given.
    void (*breakIt)(test::FakeComputer&, TlxImportRequest&);
    TlxRefusal refusal;
    TlxNotice notice;
    const char* text;
  };
  // Each row breaks its own check and every later one: the earliest must be the one reported.
  const std::vector<Case> cases = {
      {"host running",
       [](test::FakeComputer& c, TlxImportRequest& r) {
         c.hostRunning = true;
         r.ArchivePath.clear();
         // -1 is also what TlxTargetVersions::VersionAt returns for an index without a version, so
         // that result can go into the request as it is.
         r.TargetVersion = -1;
         r.SelectedIndices.clear();
       },
       TlxRefusal::HostRunning, TlxNotice::WarningDialog,
       "Lyrimo is currently running.\r\n\r\nPlease close Lyrimo before importing profiles."},
      {"no archive path",
       [](test::FakeComputer&, TlxImportRequest& r) {
         r.ArchivePath.clear();
         r.TargetVersion = -1;
         r.SelectedIndices.clear();
       },
       TlxRefusal::NoValidArchive, TlxNotice::ResultText, "Please select a valid .lyprofile file."},
      {"archive gone since it was chosen",
       [](test::FakeComputer& c, TlxImportRequest& r) {
         c.files.clear();
         r.TargetVersion = -1;
       },
       TlxRefusal::NoValidArchive, TlxNotice::ResultText, "Please select a valid .lyprofile file."},
      {"no version to import into",
       [](test::FakeComputer&, TlxImportRequest& r) {
         r.TargetVersion = -1;
         r.SelectedIndices.clear();
       },
       TlxRefusal::NoInstallation, TlxNotice::ResultText, "No Lyrimo installation found."},
      {"nothing chosen",
       [](test::FakeComputer& c, TlxImportRequest& r) {
         r.SelectedIndices.clear();
         c.free[c.temp] = 0;
       },
       TlxRefusal::NoSelection, TlxNotice::ResultText, "No profiles selected for import."},
      {"rows left from an archive before one that failed to read",
       [](test::FakeComputer&, TlxImportRequest& r) { r.Manifest = nullptr; },
       TlxRefusal::NoValidArchive, TlxNotice::ResultText, "Please select a valid .lyprofile file."},
      {"a row past the manifest's end",
       [](test::FakeComputer&, TlxImportRequest& r) {
         // The manifest has three entries, so 3 is the first index past the end. One such index
         // refuses the whole request even though index 0 is valid.
         r.SelectedIndices = {0, 3};
       },
       TlxRefusal::NoValidArchive, TlxNotice::ResultText, "Please select a valid .lyprofile file."},
      {"documents drive too small",
       [](test::FakeComputer& c, TlxImportRequest&) { c.free[c.documents] = kGiB; },
       TlxRefusal::NoRoom, TlxNotice::ErrorDialog,
       "Not enough space on the destination drive.\r\nRequired: 3.00 GB\r\nAvailable: 1.00 "
       "GB\r\nLocation: P:\\Users\\Public\\Documents\\"},
      {"all pass", [](test::FakeComputer&, TlxImportRequest&) {}, TlxRefusal::None, TlxNotice::None,
       ""},
  };
  for (const Case& c : cases) {
    // Each row works on its own copies, so what one row breaks does not reach the next. The
    // environment has to come from the copy, since its functions point at the computer that made
    // them.
    test::FakeComputer fresh = computer_;
    TlxImportRequest request = Request();
    c.breakIt(fresh, request);
    const TlxTransferCheck check = CheckImport(request, fresh.Environment());
    EXPECT_EQ(check.Refusal, c.refusal) << c.what;
    EXPECT_EQ(check.Notice, c.notice) << c.what;
    EXPECT_EQ(check.Text, c.text) << c.what;
  }
}

TEST_F(ImportChecks, BothDrivesTooSmallGiveBothBlocksWithTheirFigures) {
  // Both drives are measured against the same 3 GiB, so 1 GiB and 2 GiB free both fall short and
  // the blocks follow each other, temporary drive first.
  computer_.free = {{computer_.temp, kGiB}, {computer_.documents, 2 * kGiB}};
  const TlxTransferCheck check = CheckImport(Request(), computer_.Environment());
  EXPECT_EQ(check.Text,
            "Not enough space on the temporary drive.\r\nRequired: 3.00 GB\r\nAvailable: 1.00 "
            "GB\r\nLocation: T:\\Temp\\\r\n\r\nNot enough space on the destination "
            "drive.\r\nRequired: 3.00 GB\r\nAvailable: 2.00 GB\r\nLocation: "
            "P:\\Users\\Public\\Documents\\");
  EXPECT_EQ(check.Figures.Required, 3 * kGiB);
  EXPECT_EQ(check.Figures.TempPath, computer_.temp);
  EXPECT_EQ(check.Figures.TempFree, kGiB);
  EXPECT_EQ(check.Figures.DestFolder, computer_.documents);
  EXPECT_EQ(check.Figures.DestFree, 2 * kGiB);

  // Free space that cannot be found out is not checked at all.
  computer_.free.clear();
  EXPECT_TRUE(CheckImport(Request(), computer_.Environment()).Passed());
}

// The sizes come from the archive's manifest, which anyone can write: no value in it may bring
// the required space below what the honest entries need.
TEST_F(ImportChecks, ManifestSizesCannotTalkTheSpaceCheckDown) {
  // With 100 GiB free on both drives each row has to end in NoRoom. If the first row simply added
  // its sizes, 200 - 200 = 0 GiB would pass.
  computer_.free = {{computer_.temp, 100 * kGiB}, {computer_.documents, 100 * kGiB}};
  const struct {
    std::vector<std::int64_t> sizes;
    // The expected sum: negative sizes count 0, and the total stops at kMax instead of
    // overflowing. In the last row the total is at kMax after the first size and stays there.
    std::int64_t required;
  } cases[] = {
      {{200 * kGiB, -(200 * kGiB)}, 200 * kGiB},  // a negative entry counts 0
      {{std::numeric_limits<std::int64_t>::min(), 200 * kGiB}, 200 * kGiB},
      {{kMax, kMax}, kMax},  // would wrap to -2
      {{kMax, 1, 200 * kGiB}, kMax},
  };
  for (const auto& c : cases) {
    manifest_.Profiles.clear();
    // Built while the manifest is empty; the entries added below still count, because the request
    // holds a pointer to manifest_.
    TlxImportRequest request = Request();
    request.SelectedIndices.clear();
    for (std::int64_t size : c.sizes) {
      // The index is taken before the entry is added, when size() is still the position that the
      // entry will get.
      request.SelectedIndices.push_back(static_cast<std::int32_t>(manifest_.Profiles.size()));
      manifest_.Profiles.push_back({"P", 3, false, size});
    }
    const TlxTransferCheck check = CheckImport(request, computer_.Environment());
    EXPECT_EQ(check.Figures.Required, c.required);
    EXPECT_EQ(check.Refusal, TlxRefusal::NoRoom) << check.Figures.Required;
  }
}

TEST_F(ImportChecks, TheTwoHalvesAskTheHostOnce) {
  const TlxTransferEnvironment env = computer_.Environment();
  // Only the source half asks whether the host runs, so both halves together ask once, and the
  // selection half alone would not notice a running host.
  EXPECT_TRUE(CheckImportSource(Request(), env).Passed());
  EXPECT_TRUE(CheckImportSelection(Request(), env).Passed());
  EXPECT_EQ(computer_.hostAsked, 1);
}

}  // namespace
}  // namespace lx
