#pragma once

#include <string>

namespace lx::bench {

// Opens the window `runs` times on the host in `host` and, from its first frame until every
// profile's size is shown, records the largest gap between the ticks of a 5 ms timer on the UI
// thread. Prints that gap beside the size pass's own duration, and, for comparison, the largest
// gap of the idle window in the half second after the pass.
int RunSizePassBench(int argc, char** argv, const std::string& host, int runs);

}  // namespace lx::bench
