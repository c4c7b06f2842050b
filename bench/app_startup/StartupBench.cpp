/*
 * Times starts up to the first painted frame, each in a process of its own. RunStartupRuns selects
 * the host and calls StartChild, which puts the spawn time in an environment variable, launches
 * the binary again and parses the line RunStartupChild prints there. The child takes its times to
 * the frame as differences from one clock reading at that frame; the parent turns them into
 * milliseconds and prints one row per kind of window. The order of the values printed by the child
 * and read by the parent must stay the same.
 */
#include "StartupBench.h"

#include <QApplication>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

#include "BenchHost.h"
#include "BootClock.h"
#include "FirstFrameWatch.h"
#include "app/MainForm.h"
#include "app/SizePass.h"
#include "kit/Form.h"
#include "kit/MessageDlgQt.h"
#include "kit/Style.h"

namespace lx::bench {

namespace {

// The only channel from launcher to child for the spawn time; both sides use this name.
constexpr const char* kSpawnVariable = "LX_BENCH_SPAWN_NS";

struct StartFigures {
  std::string platform;
  double fromSpawnMs = 0;
  double fromMainMs = 0;
  double fromKernelStartMs = 0;
  double constructionMs = 0;
};

double Ms(std::int64_t ns) {
  return static_cast<double>(ns) / 1e6;
}

// Works on a copy, so sorting leaves the caller's order alone. Needs at least one value: 10, 20,
// 30, 40 give 25, and an odd count gives the middle one.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Dereferences the largest element, so `values` must not be empty.
double Max(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}

}  // namespace

// Shows `form` and runs the event loop until its first frame; the boot clock then, or -1.
std::int64_t ShowUntilFirstFrame(QWidget& form) {
  std::int64_t frameNs = -1;
  // Installed before the form is shown, so the first paint cannot be missed. Quitting from the
  // callback makes exec() return below.
  FirstFrameWatch watch(form, [&frameNs] {
    frameNs = BootNs();
    QApplication::quit();
  });
  form.show();
  QApplication::exec();
  return frameNs;
}

int RunStartupChild(std::int64_t mainNs, int argc, char** argv, StartupChild kind) {
  // The same steps as the program's own main, up to the first frame.
  QApplication application(argc, argv);
  TlxStyle::Install();
  TlxMessageDlgQt::Register();
  std::int64_t frameNs = -1;
  // Read after the application and style are set up, so the constructor's figure leaves their cost
  // out, while the time from main includes it.
  const std::int64_t constructionStartNs = BootNs();
  std::int64_t constructedNs = -1;
  if (kind == StartupChild::Window) {
    TForm_Main form;
    constructedNs = BootNs();
    frameNs = ShowUntilFirstFrame(form);
  } else {
    TlxForm form;
    form.resize(TForm_Main::kClientWidth, TForm_Main::kClientHeight);
    constructedNs = BootNs();
    frameNs = ShowUntilFirstFrame(form);
  }
  // The frame time is already taken and the form destroyed, so waiting here for a pass still
  // running does not change the figures.
  TlxSizePass::WaitForAll();
  if (frameNs < 0) {
    std::fprintf(stderr, "app_startup: the window was never painted\n");
    return 1;
  }
  const char* spawn = std::getenv(kSpawnVariable);
  // A child started by hand has no spawn time; it prints -1 and still succeeds, but StartChild
  // would reject such a line.
  const std::int64_t spawnNs = spawn != nullptr ? std::atoll(spawn) : -1;
  const std::int64_t kernelStartNs = ProcessStartNs();
  // Keeps an unknown start recognisable as -1 instead of subtracting it: a frame at 5,000 ms and a
  // start at 4,800 ms give 200 ms, in nanoseconds.
  const auto since = [frameNs](std::int64_t ns) {
    return ns < 0 ? -1LL : static_cast<long long>(frameNs - ns);
  };
  std::printf("frame %lld %lld %lld %lld %s\n", since(spawnNs), since(mainNs), since(kernelStartNs),
              static_cast<long long>(constructedNs - constructionStartNs),
              qPrintable(QGuiApplication::platformName()));
  return 0;
}

namespace {

// Runs `self` as a start-up child of `kind`; the figures it printed, or none when it failed.
std::optional<StartFigures> StartChild(const std::string& self, StartupChild kind) {
  QProcess child;
  // The child's messages go straight to this process's standard error, leaving its standard output
  // for the line parsed below.
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const QString mode =
      kind == StartupChild::Window ? QStringLiteral("child") : QStringLiteral("child-empty");
  // The clock is read last, right before the process is created.
  qputenv(kSpawnVariable, QByteArray::number(static_cast<qlonglong>(BootNs())));
  // No environment is set on `child`, so it inherits this process's: the spawn time and the
  // folders chosen by UseBenchHost.
  child.start(QString::fromStdString(self), {mode});
  // Waits up to two minutes. The wait also fails when the binary cannot be started, and a child
  // still running then is killed when `child` is destroyed.
  if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit ||
      child.exitCode() != 0) {
    return std::nullopt;
  }
  std::istringstream line(child.readAllStandardOutput().toStdString());
  std::string tag;
  long long fromSpawn = -1;
  long long fromMain = -1;
  long long fromKernel = -1;
  long long construction = -1;
  StartFigures figures;
  line >> tag >> fromSpawn >> fromMain >> fromKernel >> construction >> figures.platform;
  // Values that could not be read fail here too. The kernel start is not required, since the child
  // may be unable to read it.
  if (tag != "frame" || fromSpawn < 0 || fromMain < 0) return std::nullopt;
  figures.fromSpawnMs = Ms(fromSpawn);
  figures.fromMainMs = Ms(fromMain);
  figures.fromKernelStartMs = Ms(fromKernel);
  figures.constructionMs = Ms(construction);
  return figures;
}

// Each column gets its own vector because each is sorted on its own: the medians in a row may come
// from different runs. `figures` must not be empty.
void PrintRow(const char* what, const std::vector<StartFigures>& figures) {
  std::vector<double> spawn;
  std::vector<double> main;
  std::vector<double> kernel;
  std::vector<double> construction;
  for (const StartFigures& f : figures) {
    construction.push_back(f.constructionMs);
    spawn.push_back(f.fromSpawnMs);
    main.push_back(f.fromMainMs);
    kernel.push_back(f.fromKernelStartMs);
  }
  std::printf("| %s | %s | %zu | %.1f | %.1f | %.1f | %.1f | %.0f | %.1f |\n", what,
              figures.front().platform.c_str(), figures.size(), Median(spawn), Max(spawn),
              Median(main), Max(main), Median(kernel), Median(construction));
}

}  // namespace

void PrintStartupHeader() {
  std::printf(
      "| window | platform | runs | from spawn, median ms | max ms | from main, median ms | max "
      "ms | from kernel start (10 ms ticks), median ms | constructor, median ms |\n"
      "|---|---|---|---|---|---|---|---|---|\n");
}

int RunStartupRuns(const std::string& self, const std::string& host, int runs) {
  UseBenchHost(host);
  // The empty form takes turns with the window, so that both see the same load.
  std::vector<StartFigures> window;
  std::vector<StartFigures> empty;
  for (int run = 1; run <= runs; ++run) {
    for (StartupChild kind : {StartupChild::Empty, StartupChild::Window}) {
      std::optional<StartFigures> figures = StartChild(self, kind);
      // One failed child ends everything before a row is printed, so a row always covers all the
      // runs asked for.
      if (!figures) {
        std::fprintf(stderr, "app_startup: start-up run %d failed\n", run);
        return 1;
      }
      (kind == StartupChild::Window ? window : empty).push_back(*figures);
    }
  }
  PrintRow("TForm_Main", window);
  PrintRow("empty TlxForm, same size", empty);
  return 0;
}

}  // namespace lx::bench
