/*
 * Follows transfers from the engine's result to the final report. The first two tests give an
 * error, a cancel flag and extras straight to ExportOutcome and ImportOutcome. The others work on
 * real files in temporary folders: an archive written by RunExport is read by ReadImportArchive,
 * whose manifest then goes into the request for RunImport. Tests that run a transfer first create
 * a Host, which redirects the host's folders for as long as it lives.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "FileFaults.h"
#include "TempFolder.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/HostFolders.h"
#include "transfer/ExportRun.h"
#include "transfer/ImportArchiveRead.h"
#include "transfer/ImportRun.h"
#include "transfer/RunSummary.h"
#include "zip/ZipWriter.h"

namespace lx {
namespace {

using Error = std::optional<std::string>;

TEST(TransferRun, ExportOutcomes) {
  const struct {
    Error error;
    bool cancelled;
    TlxRunEnd end;
    const char* text;
    // The default lets the other rows leave this value out.
    bool unverified = false;
  } cases[] = {
      {std::nullopt, false, TlxRunEnd::Succeeded,
       "Profiles exported successfully to:\r\nE:\\out.lyprofile"},
      {std::nullopt, true, TlxRunEnd::Cancelled, "Export cancelled."},
      {"disk full", false, TlxRunEnd::Failed, "Export failed: disk full"},
      {"disk full", true, TlxRunEnd::Cancelled, "Export cancelled."},
      // Stopped while the archive was read back: it is there, complete, but not proven.
      {std::nullopt, true, TlxRunEnd::Cancelled,
       "Export cancelled while verifying: the archive is complete but was not verified.", true},
  };
  for (const auto& c : cases) {
    const TlxRunOutcome outcome =
        ExportOutcome(c.error, c.cancelled, "E:\\out.lyprofile", c.unverified);
    EXPECT_EQ(outcome.End, c.end) << c.text;
    EXPECT_EQ(outcome.Text, c.text);
    // The error is kept even where the text does not show it: "disk full" with the cancel flag set
    // reads "Export cancelled.", while ErrorMessage is still "disk full".
    EXPECT_EQ(outcome.ErrorMessage, c.error.value_or(""));
  }
}

TEST(TransferRun, ImportOutcomes) {
  const struct {
    Error error;
    bool cancelled;
    const char* warning;
    TlxRunEnd end;
    const char* text;
  } cases[] = {
      {std::nullopt, false, "", TlxRunEnd::Succeeded, "Profiles imported successfully."},
      {std::nullopt, false, "W", TlxRunEnd::Succeeded, "Profiles imported with a warning:\r\nW"},
      {std::nullopt, true, "", TlxRunEnd::Cancelled, "Import cancelled."},
      {std::nullopt, true, "W", TlxRunEnd::Cancelled, "Import cancelled."},
      {"bad member", false, "", TlxRunEnd::Failed, "Import failed: bad member"},
      {"bad member", true, "", TlxRunEnd::Cancelled, "Import cancelled."},
  };
  for (const auto& c : cases) {
    const TlxRunOutcome outcome = ImportOutcome(c.error, c.cancelled, c.warning);
    EXPECT_EQ(outcome.End, c.end) << c.text;
    EXPECT_EQ(outcome.Text, c.text);
    // The warning stays in the outcome in each case, including the cancelled one whose text leaves
    // it out.
    EXPECT_EQ(outcome.Warning, c.warning);
  }
}

// A host of the test's own with one Lyrimo 8 profile, and Lyrimo 8 to import into.
struct Host {
  // Must be declared before profile, whose paths are built from it; members are initialised in the
  // order of their declaration.
  test::TempFolder folder;
  TlxProfile profile{3, "Choir", folder / "ProgramData/Corvanta/Lyrimo.v8/Profiles/Choir.lyp",
                     folder / "Old/Choir"};
  Host() {
    // The file records the same data folder that the TlxProfile carries, so the two agree on where
    // the data is.
    test::WriteFile(profile.LYPPath(),
                    "[Profile]\r\nAppInstDataDir=" + profile.AppInstDataDir() + "\r\n");
    test::WriteFile(folder / "Old/Choir/main.db", "not really a database");
    test::MakeFolder(folder / "Docs");
    // The overrides are not tied to this object, so two Hosts alive at once would replace each
    // other's folders.
    SetHostFolderOverrides(folder / "ProgramData", folder / "Docs");
  }
  // The body of the destructor runs before the members are destroyed, so the overrides are
  // replaced while the temporary folder still exists.
  ~Host() { SetHostFolderOverrides("", ""); }
};

TEST(TransferRun, ExportAndImportRunsEndWithTheirOutcome) {
  Host host;
  std::atomic<bool> cancel{false};
  int reports = 0;
  // Counts the calls only; the test asks for more than zero, so the engine is free to report as
  // often as it likes.
  const TlxArchiveProgress progress = [&reports](const std::string&, std::int32_t) { ++reports; };

  const std::string archive = host.folder / "choir.lyprofile";
  TlxRunOutcome outcome = RunExport({archive, {&host.profile}, true}, progress, cancel);
  // The import further down reads this archive, so the test cannot go on without it.
  ASSERT_EQ(outcome.End, TlxRunEnd::Succeeded) << outcome.Text;
  EXPECT_EQ(outcome.Text, "Profiles exported successfully to:\r\n" + archive);
  EXPECT_EQ(outcome.ArchivePath, archive);
  EXPECT_EQ(outcome.ArchiveSizeBytes, platform::FileSizeOf(archive));
  EXPECT_GT(outcome.ArchiveSizeBytes, 0);
  EXPECT_GT(reports, 0);

  // A destination folder that does not exist: the engine's error, never an exception.
  const std::string nowhere = host.folder / "missing/choir.lyprofile";
  outcome = RunExport({nowhere, {&host.profile}, true}, progress, cancel);
  EXPECT_EQ(outcome.End, TlxRunEnd::Failed);
  EXPECT_EQ(outcome.Text, "Export failed: " + outcome.ErrorMessage);
  EXPECT_FALSE(outcome.ErrorMessage.empty());

  const TlxImportArchive read = ReadImportArchive(archive);
  ASSERT_TRUE(read.HasProfiles()) << read.Problem;
  // The manifest still belongs to read, which therefore has to outlive the request. Index 0 is the
  // one exported profile, and 3 is the version number of Lyrimo 8.
  TlxImportRequest request{archive, read.Manifest.get(), {0}, 3};
  outcome = RunImport(request, progress, cancel);
  ASSERT_EQ(outcome.End, TlxRunEnd::Succeeded) << outcome.Text;
  EXPECT_EQ(outcome.Text, "Profiles imported successfully.");
  ASSERT_EQ(outcome.Imported.size(), 1u);
  // Lyrimo 8 holds the Choir it came from: the report names the numbered name it got.
  EXPECT_EQ(RunReport(outcome),
            "Profiles imported successfully.\r\n\r\nInstalled profile:\r\n  Choir \u2192 Choir_1");
  EXPECT_TRUE(platform::DirectoryExists(outcome.Imported[0].DataFolder));

  // The manifest in the request is still the valid one, so it is the run itself that finds the
  // archive gone and turns that into a Failed outcome.
  request.ArchivePath = host.folder / "gone.lyprofile";
  outcome = RunImport(request, progress, cancel);
  EXPECT_EQ(outcome.End, TlxRunEnd::Failed);
  EXPECT_EQ(outcome.Text, "Import failed: " + outcome.ErrorMessage);

  // Cancelled before the first check point: nothing written, reported as cancelled.
  cancel = true;
  const std::string cancelled = host.folder / "cancelled.lyprofile";
  outcome = RunExport({cancelled, {&host.profile}, true}, progress, cancel);
  EXPECT_EQ(outcome.Text, "Export cancelled.");
  EXPECT_FALSE(platform::FileExists(cancelled));
  // Back to the archive that exists, so that only the cancel flag can end this import.
  request.ArchivePath = archive;
  EXPECT_EQ(RunImport(request, progress, cancel).Text, "Import cancelled.");
}

// What the clean-up could not remove is named in the outcome, and shown below the result text,
// whose first line stays as it was.
TEST(TransferRun, LeftoversAreNamedBelowTheResult) {
  Host host;
  std::atomic<bool> cancel{false};
  const std::string archive = host.folder / "choir.lyprofile";
  const std::string cause =
      "The process cannot access the file because it is being used by "
      "another process.";
  TlxRunOutcome outcome;
  std::string left;
  {
    // Makes the first removal inside the temporary folder fail with the given cause. The inner
    // scope ends the faults before the file is checked and removed below, so the path has to be
    // copied to left while the object is still there.
    test::FileFaults faults({{"temp", platform::TempFolder()}},
                            test::FaultPoint{platform::FileCall::Remove, "temp", 1}, cause);
    outcome = RunExport(
        {archive, {&host.profile}, true}, [](const std::string&, std::int32_t) {}, cancel);
    // If the fault had not struck, the checks on leftovers would have nothing to look at.
    ASSERT_TRUE(faults.Struck());
    left = faults.StruckPath();
  }
  // A failed clean-up does not undo the result: the archive was written, so the export still
  // counts as succeeded.
  EXPECT_EQ(outcome.End, TlxRunEnd::Succeeded) << outcome.Text;
  EXPECT_EQ(outcome.Leftovers,
            std::vector<std::string>{"Cannot delete file \"" + left + "\". " + cause});
  EXPECT_TRUE(platform::FileExists(left));
  // The file really was left in the temporary folder, so the test deletes it itself.
  platform::RemoveFile(left);
  const std::string report = RunReport(outcome);
  // rfind with position 0 can match only at the very start, which makes this a test for a prefix.
  // The line break at the end of the prefix shows that more text follows the unchanged result.
  EXPECT_EQ(report.rfind("Profiles exported successfully to:\r\n" + archive + "\r\n", 0), 0u)
      << report;
  EXPECT_NE(report.find("\r\nCould not remove (delete by hand):\r\n  " + outcome.Leftovers[0]),
            std::string::npos)
      << report;
}

TEST(TransferRun, ReadingAnArchiveForImport) {
  test::TempFolder folder;
  const std::string text = folder / "text.lyprofile";
  test::WriteFile(text, "no archive, only some words of text, long enough to search");
  TlxImportArchive read = ReadImportArchive(text);
  EXPECT_FALSE(read.Readable());
  EXPECT_EQ(read.Problem, "Could not read archive: Error reading zip file");

  read = ReadImportArchive(folder / "missing.lyprofile");
  EXPECT_FALSE(read.Readable());
  // Only the fixed start is compared; what follows it is left open here.
  EXPECT_EQ(read.Problem.rfind("Could not read archive: ", 0), 0u) << read.Problem;

  // Said as what they are, not as a missing file or a stream error.
  const std::string zeroBytes = folder / "zero.lyprofile";
  test::WriteFile(zeroBytes, "");
  const std::string noManifest = folder / "other.zip";
  const std::string noMembers = folder / "nothing.zip";
  {
    TlxZipWriter writer(noManifest);
    writer.AddBuffer("hello", "readme.txt", TlxZipWriter::Method::Deflate);
    writer.Close();
    TlxZipWriter none(noMembers);
    // Closing without adding a member gives an archive with no entries, which is reported in the
    // same words as one that merely lacks the manifest.
    none.Close();
  }
  const struct {
    std::string path;
    std::string problem;
  } plain[] = {
      {zeroBytes, "Could not read archive: " + zeroBytes + " is empty"},
      {noManifest, "Could not read archive: not a profile archive (it has no manifest.json)"},
      {noMembers, "Could not read archive: not a profile archive (it has no manifest.json)"},
  };
  for (const auto& c : plain) {
    read = ReadImportArchive(c.path);
    EXPECT_FALSE(read.Readable()) << c.path;
    EXPECT_EQ(read.Problem, c.problem);
  }

  // A manifest that is no JSON object reads as one without profiles.
  const std::string empty = folder / "empty.lyprofile";
  {
    TlxZipWriter writer(empty);
    writer.AddBuffer("not json", "manifest.json", TlxZipWriter::Method::Deflate);
    writer.Close();
  }
  read = ReadImportArchive(empty);
  // Readable and HasProfiles are separate answers: this archive can be read and still carries a
  // Problem, so a Problem alone does not mean that reading failed.
  EXPECT_TRUE(read.Readable());
  EXPECT_FALSE(read.HasProfiles());
  EXPECT_EQ(read.Problem,
            "No profiles found in the selected archive. The file may be corrupt or unreadable.");
}

}  // namespace
}  // namespace lx
