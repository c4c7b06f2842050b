#include "transfer/ExportRun.h"

#include "archive/ProfileArchiver.h"
#include "platform/FileSystem.h"

namespace lx {

TlxRunOutcome RunExport(const TlxExportRequest& request, const TlxArchiveProgress& onProgress,
                        const std::atomic<bool>& cancel) {
  const std::optional<std::string> error = ErrorOfRun([&] {
    TlxProfileArchiver::CreateArchive(request.ArchivePath, request.Profiles,
                                      request.IncludeResources, onProgress, cancel);
  });
  TlxRunOutcome outcome = ExportOutcome(error, cancel.load(), request.ArchivePath);
  if (outcome.End == TlxRunEnd::Succeeded) {
    outcome.ArchiveSizeBytes = platform::FileSizeOf(request.ArchivePath);
  }
  return outcome;
}

TlxRunOutcome ExportOutcome(const std::optional<std::string>& error, bool cancelled,
                            const std::string& archivePath) {
  TlxRunOutcome outcome;
  if (error) outcome.ErrorMessage = *error;
  if (cancelled) {
    outcome.End = TlxRunEnd::Cancelled;
    outcome.Text = "Export cancelled.";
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
