/*
 * Measures how long the UI thread goes without serving a timer while sizes are computed on another
 * thread. RunSizePassBench sets the application up once, and MeasureOnce then repeats a whole
 * window life: install the measuring hook, show the window, tick from the first frame, leave after
 * an idle stretch. The hook writes PassClock from the pass's thread while the ticks fill
 * RunFigures on the UI thread, and the pass is waited for before the two are combined.
 */
#include "SizePassBench.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>

#include "BenchHost.h"
#include "BootClock.h"
#include "FirstFrameWatch.h"
#include "app/MainForm.h"
#include "app/SizePass.h"
#include "kit/MessageDlgQt.h"
#include "kit/Style.h"
#include "transfer/TransferSizes.h"

namespace lx::bench {

namespace {

constexpr int kTickMs = 5;
// Four timer intervals; only a gap strictly above this counts as long.
constexpr std::int64_t kLongGapNs = 20'000'000;
// After the pass, the timer keeps ticking this long on the idle window: the machine's own jitter.
constexpr std::int64_t kIdleNs = 500'000'000;

// When the size pass's thread began its first profile and ended its last one.
struct PassClock {
  // Atomic because the pass's thread writes them; -1 means that no profile has begun.
  std::atomic<std::int64_t> firstStartNs{-1};
  std::atomic<std::int64_t> lastEndNs{-1};
};

struct RunFigures {
  std::int64_t firstFrameNs = -1;  // from the window's construction
  std::int64_t passNs = -1;        // the pass's thread, first profile to last
  // Also the phase switch of the tick handler: while negative, ticks belong to the pass,
  // afterwards to the idle stretch.
  std::int64_t allShownNs = -1;    // from the construction until every size is in the window
  std::int64_t passEndAfterFrameNs = 0;
  std::int64_t largestGapNs = 0;
  std::int64_t largestIdleGapNs = 0;
  int ticks = 0;
  int longGaps = 0;
};

// A negative total marks a profile not yet measured. With no profiles at all this is true at once.
bool EverySizeShown(const TForm_Main& form) {
  const TlxProfileList& profiles = form.ExistingProfiles();
  return std::all_of(profiles.begin(), profiles.end(),
                     [](const auto& profile) { return profile->TotalSizeBytes() >= 0; });
}

RunFigures MeasureOnce() {
  PassClock pass;
  // Installed before the window is built, so that no profile is measured without being timed.
  TlxSizePass::SetMeasure([&pass](TlxProfile& profile) {
    std::int64_t unset = -1;
    // The exchange succeeds only while the value is still -1, so the first profile sets the start,
    // whereas the end below is overwritten by each profile.
    pass.firstStartNs.compare_exchange_strong(unset, BootNs());
    MeasureProfile(profile);
    pass.lastEndNs = BootNs();
  });

  RunFigures figures;
  QEventLoop loop;
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(kTickMs);
  std::int64_t lastTickNs = 0;
  const std::int64_t startNs = BootNs();
  {
    TForm_Main form;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const std::int64_t now = BootNs();
      const std::int64_t gap = now - lastTickNs;
      lastTickNs = now;
      if (figures.allShownNs >= 0) {
        figures.largestIdleGapNs = std::max(figures.largestIdleGapNs, gap);
        // If all sizes were shown 300 ms after the start, the loop ends at the first tick from 800
        // ms on.
        if (now - startNs - figures.allShownNs >= kIdleNs) loop.quit();
        return;
      }
      ++figures.ticks;
      figures.largestGapNs = std::max(figures.largestGapNs, gap);
      if (gap > kLongGapNs) ++figures.longGaps;
      // The tick that finds every size shown still counts towards the pass; the next one is the
      // first idle tick.
      if (EverySizeShown(form)) figures.allShownNs = now - startNs;
    });
    FirstFrameWatch watch(form, [&] {
      // Starting from the frame's own time makes the first gap run from the frame to the first
      // tick, not from zero.
      lastTickNs = BootNs();
      figures.firstFrameNs = lastTickNs - startNs;
      ticker.start();
    });
    form.show();
    loop.exec();
    // The tick handler refers to `form`, which is destroyed at the end of this block, while the
    // ticker lives on.
    ticker.stop();
  }
  // The hook refers to the local `pass`, so the pass must be over before the hook is removed and
  // its times are read.
  TlxSizePass::WaitForAll();
  TlxSizePass::SetMeasure(nullptr);
  figures.passNs = pass.lastEndNs - pass.firstStartNs;
  // Both terms count from the construction: a pass ending at 350 ms with the frame at 120 ms gives
  // 230 ms.
  figures.passEndAfterFrameNs = pass.lastEndNs - startNs - figures.firstFrameNs;
  return figures;
}

double Ms(std::int64_t ns) {
  return static_cast<double>(ns) / 1e6;
}

}  // namespace

int RunSizePassBench(int argc, char** argv, const std::string& host, int runs) {
  UseBenchHost(host);
  QApplication application(argc, argv);
  TlxStyle::Install();
  TlxMessageDlgQt::Register();
  std::printf("size pass, %s, %d ms timer on the UI thread:\n",
              qPrintable(QGuiApplication::platformName()), kTickMs);
  std::printf(
      "| run | first frame | pass (thread) | all sizes shown | largest gap | gaps > 20 ms | ticks "
      "| largest gap, idle 0.5 s after |\n|---|---|---|---|---|---|---|---|\n");
  bool valid = true;
  for (int run = 1; run <= runs; ++run) {
    const RunFigures f = MeasureOnce();
    std::printf("| %d | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %d | %d | %.1f ms |\n", run,
                Ms(f.firstFrameNs), Ms(f.passNs), Ms(f.allShownNs), Ms(f.largestGapNs), f.longGaps,
                f.ticks, Ms(f.largestIdleGapNs));
    // A pass that ended before the first frame ran while no timer was watching.
    if (f.passEndAfterFrameNs <= 0) {
      std::fprintf(stderr,
                   "app_startup: run %d: the pass ended before the first frame; give the "
                   "profiles more files\n",
                   run);
      // The remaining runs still go ahead and print their rows; one such run is enough to make the
      // exit status 1.
      valid = false;
    }
  }
  return valid ? 0 : 1;
}

}  // namespace lx::bench
