#pragma once

#include <atomic>

namespace lx::platform {

// From now on an interrupt from the terminal (Ctrl-C) sets `flag` instead of ending the program,
// so that the running operation can cancel and clean up. `flag` must outlive the program's run.
void CancelOnInterrupt(std::atomic<bool>& flag);

// True when the standard error stream is a terminal (so a progress bar can be drawn on it).
bool StderrIsTerminal();

}  // namespace lx::platform
