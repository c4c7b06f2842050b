/*
 * Pins the text shown at the end of an export or import. The tests fill a TlxRunOutcome by hand,
 * so no transfer takes place, and compare what RunReport or RunSummaryLines makes of it. RunReport
 * starts with the outcome's Text and adds the summary lines after a blank line; without summary
 * lines it gives the Text alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/RunSummary.h"

namespace lx {
namespace {

TlxRunOutcome Import(TlxRunEnd end, const char* text, std::vector<TlxImportedProfile> imported,
                     const char* interrupted = "") {
  TlxRunOutcome outcome;
  outcome.Kind = TlxRunKind::Import;
  outcome.End = end;
  outcome.Text = text;
  outcome.Imported = std::move(imported);
  outcome.Interrupted = interrupted;
  return outcome;
}

// The data folder ends in Classic_1, not Classic, so the report shows both names with an arrow.
// The folder of kMain ends in a slash and still has to yield Main, which equals the profile's name
// and therefore gets no arrow.
const TlxImportedProfile kClassic{"Classic", "/docs/Corvanta/Lyrimo/Classic_1", "/p/Classic_1.lyp"};
const TlxImportedProfile kMain{"Main", "/docs/Corvanta/Lyrimo/Main/", ""};

TEST(RunSummary, ImportReportsNameEveryInstalledProfileAndWhereItStopped) {
  const struct {
    TlxRunOutcome outcome;
    const char* report;
  } cases[] = {
      {Import(TlxRunEnd::Succeeded, "Profiles imported successfully.", {kClassic, kMain}),
       "Profiles imported successfully.\r\n\r\nInstalled profiles:\r\n"
       "  Classic \xE2\x86\x92 Classic_1\r\n  Main"},
      // Cancelled after two profiles, in the copy of the third: nothing reads as "nothing
      // happened".
      {Import(TlxRunEnd::Cancelled, "Import cancelled.", {kClassic, kMain}, "Main.Backup"),
       "Import cancelled.\r\n\r\nInstalled profiles:\r\n  Classic \xE2\x86\x92 Classic_1\r\n"
       "  Main\r\nStopped while copying Main.Backup; that profile was not installed."},
      {Import(TlxRunEnd::Failed, "Import failed: Cannot write file", {kMain}, "Classic"),
       "Import failed: Cannot write file\r\n\r\nInstalled profile:\r\n  Main\r\n"
       "Stopped while copying Classic; that profile was not installed."},
      {Import(TlxRunEnd::Cancelled, "Import cancelled.", {}),
       "Import cancelled.\r\n\r\nNo profile was installed."},
      {Import(TlxRunEnd::Failed, "Import failed: bad", {}, "Classic"),
       "Import failed: bad\r\n\r\nNo profile was installed.\r\n"
       "Stopped while copying Classic; that profile was not installed."},
  };
  for (const auto& c : cases) EXPECT_EQ(RunReport(c.outcome), c.report);
}

TEST(RunSummary, ExportReportsTheArchiveSizeOnlyWhenItWasWritten) {
  // Kind and End keep their defaults, which the expected text shows to be a successful export. The
  // size line follows from 1536 / 1024 = 1.5.
  TlxRunOutcome outcome;
  outcome.Text = "Profiles exported successfully to:\r\nE:\\a.lyprofile";
  outcome.ArchivePath = "E:\\a.lyprofile";
  outcome.ArchiveSizeBytes = 1536;
  EXPECT_EQ(RunReport(outcome),
            "Profiles exported successfully to:\r\nE:\\a.lyprofile\r\n\r\nArchive size: 1.5 KB");
  // -1 marks a size that could not be read; it gets a line of its own wording instead of a number.
  outcome.ArchiveSizeBytes = -1;
  EXPECT_EQ(RunSummaryLines(outcome),
            std::vector<std::string>{"Archive size: unknown (the file could not be read)"});

  TlxRunOutcome cancelled;
  cancelled.End = TlxRunEnd::Cancelled;
  cancelled.Text = "Export cancelled.";
  EXPECT_EQ(RunReport(cancelled), "Export cancelled.");
}

TEST(RunSummary, LeftoversAreListedForEitherKind) {
  for (TlxRunKind kind : {TlxRunKind::Export, TlxRunKind::Import}) {
    TlxRunOutcome outcome;
    outcome.Kind = kind;
    outcome.End = TlxRunEnd::Failed;
    outcome.Text = "failed";
    outcome.Leftovers = {"/tmp/x: Permission denied"};
    const std::vector<std::string> lines = RunSummaryLines(outcome);
    // Needed before the indexing below, where size() - 2 would wrap around with fewer than two
    // lines. Counting from the end allows for lines that an import puts before the leftovers.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Could not remove (delete by hand):");
    EXPECT_EQ(lines.back(), "  /tmp/x: Permission denied");
  }
}

}  // namespace
}  // namespace lx
