/*
 * Proves that a folder which takes no files is noticed and reported with its cause. The first test
 * calls the write probe on real temporary folders: an empty string means writable, and other text
 * tells what is wrong. The second hands the export and import checks a fake computer whose
 * `unwritable` map gives a cause for a folder, then compares the refusal and the whole message
 * with that cause.
 */
#include <gtest/gtest.h>

#include <string>

#include "FakeEnvironment.h"
#include "TempFolder.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "transfer/ExportChecks.h"
#include "transfer/ImportChecks.h"
#include "transfer/WriteProbe.h"

namespace lx {
namespace {

TEST(WriteProbe, ProvesAFolderWritableAndLeavesNothingBehind) {
  test::TempFolder folder;
  EXPECT_EQ(WriteProblemIn(folder.Path()), "");
  EXPECT_EQ(WriteProblemIn(folder.Path() + platform::kPathDelim), "");
  // Looks for one fixed file name: if the probe's file had another name, this would pass whatever
  // was left behind.
  EXPECT_FALSE(platform::PathExistsQuiet(folder / "LYProfileWriteTest.tmp"));

  // A folder deleted after it was chosen: the system's cause, naming where.
  const std::string gone = folder / "gone";
  const std::string problem = WriteProblemIn(gone);
  EXPECT_NE(problem, "");
  EXPECT_NE(problem.find(gone), std::string::npos) << problem;
  // A folder the run will create itself: where it will be made is what counts.
  EXPECT_EQ(WriteProblemIn(folder / "gone/deeper", false), "");
  // Asking about "gone/deeper" must not create the missing parent "gone" on the way.
  EXPECT_FALSE(platform::PathExistsQuiet(gone));
}

TEST(WriteProbe, ExportAndImportRefuseAFolderThatTakesNoFiles) {
  const std::string cause = "Cannot create file: Access is denied.";
  const std::string destination = std::string("E") + platform::kPathDelim;
  test::FakeComputer computer;
  // The key keeps its closing delimiter, the same form that the message shows after "Location: ".
  computer.unwritable[destination] = cause;
  computer.unwritable[computer.documents] = cause;
  TlxProfile profile{3, "Choir", "c.lyp", "C"};
  profile.SetTotalSizeBytes(1);

  TlxExportRequest exportRequest{destination + "out.lyprofile", {&profile}, true};
  TlxTransferCheck check = CheckExport(exportRequest, computer.Environment());
  EXPECT_EQ(check.Refusal, TlxRefusal::NotWritable);
  EXPECT_EQ(check.Notice, TlxNotice::ErrorDialog);
  EXPECT_EQ(check.Text, "Cannot write to the destination folder.\r\nLocation: " + destination +
                            "\r\n\r\n" + cause);
  // The same request aimed at F, which has no entry in `unwritable`, passes: the refusal came from
  // the folder alone.
  exportRequest.ArchivePath = std::string("F") + platform::kPathDelim + "out.lyprofile";
  EXPECT_TRUE(CheckExport(exportRequest, computer.Environment()).Passed());

  TlxProfileManifest manifest;
  manifest.Profiles = {{"One", 3, true, 1}};
  const std::string archive = "D:\\profiles.lyprofile";
  computer.files.insert(archive);
  const TlxImportRequest importRequest{archive, &manifest, {0}, 3};
  check = CheckImport(importRequest, computer.Environment());
  EXPECT_EQ(check.Refusal, TlxRefusal::NotWritable);
  EXPECT_EQ(check.Text, "Cannot write to the destination folder.\r\nLocation: " +
                            computer.documents + "\r\n\r\n" + cause);

  // A drive that is too small is told first: its figures say more.
  computer.free[computer.documents] = 0;
  // The documents folder is still unwritable here, so both refusals apply and the test fixes which
  // one wins.
  EXPECT_EQ(CheckImport(importRequest, computer.Environment()).Refusal, TlxRefusal::NoRoom);
}

}  // namespace
}  // namespace lx
