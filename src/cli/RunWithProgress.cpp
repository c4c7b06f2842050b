#include "RunWithProgress.h"

#include <cstdint>
#include <string>

#include "Output.h"
#include "ProgressBar.h"
#include "Verb.h"
#include "platform/Console.h"
#include "transfer/RunSummary.h"

namespace lx::cli {

namespace {

// Set by Ctrl-C; lives as long as the program, as the interrupt handler needs.
std::atomic<bool> g_cancel{false};

}  // namespace

TlxRunOutcome RunWithProgress(const TransferRun& run) {
  platform::CancelOnInterrupt(g_cancel);
  ProgressBar bar;
  TlxRunOutcome outcome =
      run([&bar](const std::string& status, std::int32_t percent) { bar.Update(status, percent); },
          g_cancel);
  bar.Finish();
  return outcome;
}

int EndRun(const TlxRunOutcome& outcome, const std::string& details) {
  const std::string report = RunReport(outcome) + "\r\n" + details;
  switch (outcome.End) {
    case TlxRunEnd::Cancelled:
      WriteErr(report);
      return kExitInterrupted;
    case TlxRunEnd::Failed:
      // The failure's first line reads as every other failure of the tool does.
      WriteErr("lyprofile: " + report);
      return kExitFailure;
    case TlxRunEnd::Succeeded:
      break;
  }
  // What clean-up left behind is told however the run ended, on the error stream as a warning.
  if (outcome.Warning.empty() && outcome.Leftovers.empty()) {
    WriteOut(report);
  } else {
    WriteErr(report);
  }
  return kExitOk;
}

}  // namespace lx::cli
