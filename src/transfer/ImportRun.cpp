/*
 * Runs an import through the archiver and folds what it leaves behind into one outcome. The
 * archiver fills locals handed to it by reference or pointer, so whatever it recorded before
 * raising is still there once ErrorOfRun has turned the exception into a message. ImportOutcome
 * then chooses the ending and its text, and RunImport adds the profiles, the interrupted name and
 * the leftovers.
 */
#include "transfer/ImportRun.h"

#include "archive/ProfileArchiver.h"

#include <vector>

namespace lx {

TlxRunOutcome RunImport(const TlxImportRequest& request, const TlxArchiveProgress& onProgress,
                        const std::atomic<bool>& cancel) {
  std::string warning;
  std::vector<TlxImportedProfile> imported;
  std::vector<std::string> leftovers;
  TlxImportStop stop;
  const std::optional<std::string> error = ErrorOfRun([&] {
    TlxProfileArchiver::ExtractArchive(request.ArchivePath, request.SelectedIndices,
                                       request.TargetVersion, onProgress, cancel, warning,
                                       &imported, &stop, request.Verify, &leftovers);
  });
  TlxRunOutcome outcome = ImportOutcome(error, cancel.load(), warning);
  outcome.Imported = std::move(imported);
  outcome.Interrupted = stop.ProfileName;
  // Tested because an empty string would otherwise show up as a blank entry in the list.
  if (!stop.Leftover.empty()) outcome.Leftovers.push_back(stop.Leftover);
  outcome.Leftovers.insert(outcome.Leftovers.end(), leftovers.begin(), leftovers.end());
  return outcome;
}

TlxRunOutcome ImportOutcome(const std::optional<std::string>& error, bool cancelled,
                            const std::string& warning) {
  TlxRunOutcome outcome;
  outcome.Kind = TlxRunKind::Import;
  if (error) outcome.ErrorMessage = *error;
  outcome.Warning = warning;
  // Must come before the error branch: a cancelled run may have raised as well.
  if (cancelled) {
    outcome.End = TlxRunEnd::Cancelled;
    outcome.Text = "Import cancelled.";
  } else if (error) {
    outcome.End = TlxRunEnd::Failed;
    outcome.Text = "Import failed: " + *error;
  } else if (!warning.empty()) {
    outcome.End = TlxRunEnd::Succeeded;
    outcome.Text = "Profiles imported with a warning:\r\n" + warning;
  } else {
    outcome.End = TlxRunEnd::Succeeded;
    outcome.Text = "Profiles imported successfully.";
  }
  return outcome;
}

}  // namespace lx
