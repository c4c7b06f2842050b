// How fast the window comes up on a host of many profiles, and whether its size pass ever makes
// it stop answering. Not a test: the figures go into bench/README.md (bench/startup-bench runs it
// all).
//
//   app_startup write-host DIR [--profiles N] [--files N]   a host of N profiles of N files
//   app_startup startup HOST [--runs N]    time to the first frame, each run a process of its own,
//                                          beside an empty form's (startup-header: the header)
//   app_startup size-pass HOST [--runs N]  the UI thread's largest pause while the pass measures
//
// The Qt platform is whatever QT_QPA_PLATFORM says (offscreen, or xcb under xvfb-run).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "BenchHost.h"
#include "BootClock.h"
#include "SizePassBench.h"
#include "StartupBench.h"

namespace {

using namespace lx::bench;

int Usage() {
  std::fprintf(stderr,
               "usage: app_startup write-host DIR [--profiles N] [--files N]\n"
               "       app_startup startup HOST [--runs N]\n"
               "       app_startup startup-header\n"
               "       app_startup size-pass HOST [--runs N]\n");
  return 2;
}

// The value of option `name` among argv[from..], or `fallback`.
int IntOption(int argc, char** argv, int from, const std::string& name, int fallback) {
  for (int i = from; i + 1 < argc; ++i) {
    if (argv[i] == name) return std::atoi(argv[i + 1]);
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t mainNs = BootNs();
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  try {
    if (mode == "child") return RunStartupChild(mainNs, argc, argv, StartupChild::Window);
    if (mode == "child-empty") return RunStartupChild(mainNs, argc, argv, StartupChild::Empty);
    if (mode == "startup-header") {
      PrintStartupHeader();
      return 0;
    }
    if (argc < 3) return Usage();
    const std::string folder = argv[2];
    if (mode == "write-host") {
      BenchHostShape shape;
      shape.profiles = IntOption(argc, argv, 3, "--profiles", shape.profiles);
      shape.filesPerProfile = IntOption(argc, argv, 3, "--files", shape.filesPerProfile);
      WriteBenchHost(folder, shape);
      return 0;
    }
    const int runs = IntOption(argc, argv, 3, "--runs", mode == "startup" ? 10 : 3);
    if (runs < 1) return Usage();
    if (mode == "startup")
      return RunStartupRuns(std::filesystem::read_symlink("/proc/self/exe"), folder, runs);
    if (mode == "size-pass") return RunSizePassBench(argc, argv, folder, runs);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "app_startup: %s\n", e.what());
    return 1;
  }
  return Usage();
}
