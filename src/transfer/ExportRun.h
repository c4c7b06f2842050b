#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "archive/ArchiveProgress.h"
#include "transfer/RunOutcome.h"
#include "transfer/TransferRequests.h"

namespace lx {

// Writes the archive the request names and tells how that ended. Meant for a worker thread:
// whatever the engine raises becomes a failed outcome, nothing escapes. A run that stopped
// for `cancel` ends as cancelled even when it also raised.
TlxRunOutcome RunExport(const TlxExportRequest& request, const TlxArchiveProgress& onProgress,
                        const std::atomic<bool>& cancel);

// The outcome of an export to `archivePath` that raised `error` (or nothing) with the cancel
// request `cancelled` as the run saw it at its end. `leftUnverified`: cancelled while the
// archive at the destination was read back, so it is there, complete but not proven.
TlxRunOutcome ExportOutcome(const std::optional<std::string>& error, bool cancelled,
                            const std::string& archivePath, bool leftUnverified = false);

}  // namespace lx
