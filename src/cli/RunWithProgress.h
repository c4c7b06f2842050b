#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "archive/ArchiveProgress.h"
#include "transfer/RunOutcome.h"

namespace lx::cli {

using TransferRun =
    std::function<TlxRunOutcome(const TlxArchiveProgress&, const std::atomic<bool>&)>;

// Runs an export or import with the progress bar on standard error and Ctrl-C as its cancel.
TlxRunOutcome RunWithProgress(const TransferRun& run);

// Prints what the run did (its text and summary, then `details`) and returns the exit status:
// a clean success goes to standard output, a warning, a cancel or a failure to standard error,
// so a partial import is told however it ended.
int EndRun(const TlxRunOutcome& outcome, const std::string& details = "");

}  // namespace lx::cli
