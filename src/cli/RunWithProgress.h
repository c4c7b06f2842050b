#pragma once

#include <atomic>
#include <functional>
#include <optional>

#include "archive/ArchiveProgress.h"
#include "transfer/RunOutcome.h"

namespace lx::cli {

using TransferRun =
    std::function<TlxRunOutcome(const TlxArchiveProgress&, const std::atomic<bool>&)>;

// Runs an export or import with the progress bar on standard error and Ctrl-C as its cancel.
TlxRunOutcome RunWithProgress(const TransferRun& run);

// The end of a run that did not succeed: the cancelled text printed and its exit status, or the
// failure raised as lx::Error for main's one catch. Nothing for a run that succeeded.
std::optional<int> EndUnlessSucceeded(const TlxRunOutcome& outcome);

}  // namespace lx::cli
