/*
 * Decides whether an import may start, in two stages that match how a user proceeds.
 * CheckImportSource needs only the archive path and the target, so it can run before any manifest
 * is read; CheckImportSelection needs the loaded manifest and the chosen rows, and measures the
 * drives. CheckImport runs both and stops at the first refusal.
 */
#include "transfer/ImportChecks.h"

#include "transfer/SpaceReport.h"
#include "transfer/TransferSizes.h"
#include "transfer/WriteProbe.h"

namespace lx {

namespace {

// Shared by a missing file, an absent manifest and an index outside the manifest, so the user
// reads the same advice for all three.
TlxTransferCheck NoValidArchive() {
  return TlxTransferCheck::Refused(TlxRefusal::NoValidArchive, TlxNotice::ResultText,
                                   "Please select a valid .lyprofile file.");
}

}  // namespace

TlxTransferCheck CheckImportSource(const TlxImportRequest& request,
                                   const TlxTransferEnvironment& env) {
  if (env.HostRunning()) {
    return TlxTransferCheck::Refused(
        TlxRefusal::HostRunning, TlxNotice::WarningDialog,
        "Lyrimo is currently running.\r\n\r\nPlease close Lyrimo before importing "
        "profiles.");
  }
  if (request.ArchivePath.empty() || !env.FileExists(request.ArchivePath)) {
    return NoValidArchive();
  }
  // A negative version stands for no installation; 0 is accepted.
  if (request.TargetVersion < 0) {
    return TlxTransferCheck::Refused(TlxRefusal::NoInstallation, TlxNotice::ResultText,
                                     "No Lyrimo installation found.");
  }
  return {};
}

TlxTransferCheck CheckImportSelection(const TlxImportRequest& request,
                                      const TlxTransferEnvironment& env) {
  if (request.SelectedIndices.empty()) {
    return TlxTransferCheck::Refused(TlxRefusal::NoSelection, TlxNotice::ResultText,
                                     "No profiles selected for import.");
  }
  // Rows left over from an archive read before one that failed point into no loaded manifest:
  // importing them would take profiles from the wrong archive, or none at all.
  if (request.Manifest == nullptr) return NoValidArchive();
  // Has to come before ImportRequiredBytes, which is given these indices along with the manifest.
  // With three profiles 0 to 2 are valid, and a single bad index refuses the whole import.
  // Repeated indices are not rejected here.
  for (std::int32_t index : request.SelectedIndices) {
    if (index < 0 || static_cast<std::size_t>(index) >= request.Manifest->Profiles.size()) {
      return NoValidArchive();
    }
  }
  TlxTransferCheck check;
  // Room at the destination is measured for the documents folder, and the write test below uses
  // the same folder through Figures.DestFolder.
  check.Figures = MeasureSpace(ImportRequiredBytes(*request.Manifest, request.SelectedIndices),
                               env.TempFolder(), env.DocumentsFolder(), env.Volumes);
  check.Text = ImportSpaceProblems(check.Figures);
  if (!check.Text.empty()) {
    check.Refusal = TlxRefusal::NoRoom;
    check.Notice = TlxNotice::ErrorDialog;
    return check;
  }
  if (TlxTransferCheck write = CheckWritable(check.Figures.DestFolder, false, env);
      !write.Passed()) {
    return write;
  }
  return check;
}

TlxTransferCheck CheckImport(const TlxImportRequest& request, const TlxTransferEnvironment& env) {
  TlxTransferCheck check = CheckImportSource(request, env);
  if (!check.Passed()) return check;
  return CheckImportSelection(request, env);
}

// Tests the full required size against each drive separately and returns "" when both have room.
// Unlike the export counterpart it does not look at the file system.
std::string ImportSpaceProblems(const TlxSpaceFigures& figures) {
  std::string message;
  AddSpaceShortage(message, "temporary", figures.Required, figures.TempFree, figures.TempPath);
  AddSpaceShortage(message, "destination", figures.Required, figures.DestFree, figures.DestFolder);
  return message;
}

std::string ImportSpaceProblems(std::int64_t Required, const std::string& TempPath,
                                const std::string& DestRoot, const TlxVolumeQueries& queries) {
  return ImportSpaceProblems(MeasureSpace(Required, TempPath, DestRoot, queries));
}

}  // namespace lx
