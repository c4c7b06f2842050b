#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "archive/ArchiveProgress.h"
#include "transfer/RunOutcome.h"
#include "transfer/TransferRequests.h"

namespace lx {

// Installs the request's profiles from its archive and tells how that ended, with the warning
// and the profiles installed. Meant for a worker thread: whatever the engine raises becomes a
// failed outcome, nothing escapes. A run that stopped for `cancel` ends as cancelled even when
// it also raised.
TlxRunOutcome RunImport(const TlxImportRequest& request, const TlxArchiveProgress& onProgress,
                        const std::atomic<bool>& cancel);

// The outcome of an import that raised `error` (or nothing) and left `warning`, with the cancel
// request `cancelled` as the run saw it at its end.
TlxRunOutcome ImportOutcome(const std::optional<std::string>& error, bool cancelled,
                            const std::string& warning);

}  // namespace lx
