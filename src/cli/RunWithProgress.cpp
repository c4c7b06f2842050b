#include "RunWithProgress.h"

#include <cstdint>
#include <string>

#include "Output.h"
#include "ProgressBar.h"
#include "Verb.h"
#include "platform/Console.h"
#include "platform/Error.h"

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
  // Told however the run ended: nobody else will look in the temporary folder.
  for (const std::string& leftover : outcome.Leftovers) WriteErr(LeftoverWarning(leftover) + "\n");
  return outcome;
}

std::optional<int> EndUnlessSucceeded(const TlxRunOutcome& outcome) {
  switch (outcome.End) {
    case TlxRunEnd::Cancelled:
      WriteErr(outcome.Text + "\n");
      return kExitInterrupted;
    case TlxRunEnd::Failed:
      throw Error(outcome.Text);
    case TlxRunEnd::Succeeded:
      break;
  }
  return std::nullopt;
}

}  // namespace lx::cli
