/*
 * Runs the archiver and turns its three ways of ending (a normal return, an exception, a cancel)
 * into one outcome. RunExport does the work and gathers the facts; ExportOutcome only maps them to
 * an end state and text, so it can be called without writing an archive.
 */
#include "transfer/ExportRun.h"

#include "archive/ProfileArchiver.h"
#include "platform/FileSystem.h"

namespace lx {

TlxRunOutcome RunExport(const TlxExportRequest& request, const TlxArchiveProgress& onProgress,
                        const std::atomic<bool>& cancel) {
  TlxExportEnd end = TlxExportEnd::Complete;
  std::vector<std::string> leftovers;
  const std::optional<std::string> error = ErrorOfRun([&] {
    end = TlxProfileArchiver::CreateArchive(request.ArchivePath, request.Profiles,
                                            request.IncludeResources, onProgress, cancel,
                                            request.Verify, &leftovers);
  });
  // `cancel` is read after the archiver has stopped, so a late request counts too. After an
  // exception `end` still holds its initial value, hence the test of `error` before it.
  TlxRunOutcome outcome = ExportOutcome(error, cancel.load(), request.ArchivePath,
                                        !error && end == TlxExportEnd::CancelledUnverified);
  outcome.Leftovers = std::move(leftovers);
  if (outcome.End == TlxRunEnd::Succeeded) {
    outcome.ArchiveSizeBytes = platform::FileSizeOf(request.ArchivePath);
  }
  return outcome;
}

TlxRunOutcome ExportOutcome(const std::optional<std::string>& error, bool cancelled,
                            const std::string& archivePath, bool leftUnverified) {
  TlxRunOutcome outcome;
  if (error) outcome.ErrorMessage = *error;
  // Cancelling outranks an error: with `cancelled` set and the error "disk full", the end is
  // Cancelled and the text "Export cancelled.", while ErrorMessage still keeps "disk full".
  if (cancelled || leftUnverified) {
    outcome.End = TlxRunEnd::Cancelled;
    outcome.Text =
        leftUnverified
            ? "Export cancelled while verifying: the archive is complete but was not verified."
            : "Export cancelled.";
  } else if (error) {
    outcome.End = TlxRunEnd::Failed;
    outcome.Text = "Export failed: " + *error;
  } else {
    outcome.End = TlxRunEnd::Succeeded;
    outcome.Text = "Profiles exported successfully to:\r\n" + archivePath;
    outcome.ArchivePath = archivePath;
  }
  return outcome;
}

}  // namespace lx
