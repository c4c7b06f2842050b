/*
 * Measures a list of profiles on a detached thread and posts each result to the UI inbox. Start
 * counts the pass in a process-wide registry and takes the current measure from it; the thread
 * drops its captures, then lowers the count, which WaitForAll waits to see at zero. The registry's
 * mutex guards both the count and the measure.
 */
#include "SizePass.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "UiInbox.h"
#include "transfer/TransferSizes.h"

namespace lx {

namespace {

struct PassRegistry {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
  TlxSizePass::Measure measure;
};

PassRegistry& Registry() {
  static PassRegistry registry;
  return registry;
}

void RunPass(std::vector<TlxProfile> profiles, const std::shared_ptr<TlxUiInboxChannel>& inbox,
             const TlxSizePass::Measured& onMeasured, const TlxSizePass::Measure& measure) {
  const int count = static_cast<int>(profiles.size());
  for (int i = 0; i < count; ++i) {
    TlxProfile& profile = profiles[static_cast<std::size_t>(i)];
    measure(profile);
    const std::int64_t total = profile.TotalSizeBytes();
    const std::int64_t resources = profile.ResourcesSizeBytes();
    if (!inbox->Post([onMeasured, i, total, resources] { onMeasured(i, total, resources); })) {
      return;  // the window is gone
    }
  }
}

}  // namespace

void TlxSizePass::Start(std::vector<TlxProfile> profiles, std::shared_ptr<TlxUiInboxChannel> inbox,
                        Measured onMeasured) {
  PassRegistry& registry = Registry();
  Measure measure;
  {
    std::lock_guard lock(registry.mutex);
    // Counted before the thread exists, so a WaitForAll right after Start cannot miss this pass.
    ++registry.running;
    // Copied under the lock, so a later SetMeasure leaves this pass alone.
    measure = registry.measure ? registry.measure : Measure(MeasureProfile);
  }
  std::thread([profiles = std::move(profiles), inbox = std::move(inbox),
               onMeasured = std::move(onMeasured), measure = std::move(measure)]() mutable {
    RunPass(std::move(profiles), inbox, onMeasured, measure);
    // Everything the pass captured is released before it reports its end.
    inbox.reset();
    onMeasured = nullptr;
    measure = nullptr;
    PassRegistry& reg = Registry();
    std::lock_guard lock(reg.mutex);
    --reg.running;
    // Notified with the lock held: WaitForAll cannot return until this thread has finished with
    // the condition variable.
    reg.ended.notify_all();
  }).detach();
}

void TlxSizePass::WaitForAll() {
  PassRegistry& registry = Registry();
  std::unique_lock lock(registry.mutex);
  registry.ended.wait(lock, [&] { return registry.running == 0; });
}

void TlxSizePass::SetMeasure(Measure measure) {
  PassRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  registry.measure = std::move(measure);
}

}  // namespace lx
