#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace lx::platform {

// From now on an interrupt from the terminal (Ctrl-C) sets `flag` instead of ending the program,
// so that the running operation can cancel and clean up. `flag` must outlive the program's run.
void CancelOnInterrupt(std::atomic<bool>& flag);

// The program's arguments as UTF-8 (Windows hands `main` the ANSI code page; the wide command
// line is the faithful one).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Makes the console show the UTF-8 text the program writes (a no-op where that is the norm).
void PrepareConsoleOutput();

// True when the standard error stream is a terminal (so a progress bar can be drawn on it).
bool StderrIsTerminal();

}  // namespace lx::platform
