#pragma once

#include <cstdint>
#include <string>

namespace lx::bench {

// What a start-up child shows: the program's window, or an empty form of the same size (what
// Qt, the style and the first frame cost without the window's own work).
enum class StartupChild { Window, Empty };

// One start as the program makes it, ended at the first painted frame. Prints
// "frame <from spawn> <from main> <from kernel start> <constructor> <platform>" (nanoseconds;
// "from spawn" is -1 unless the launcher passed its spawn time; "constructor" is the form's
// construction alone). `mainNs` is the boot clock at main's entry.
int RunStartupChild(std::int64_t mainNs, int argc, char** argv, StartupChild kind);

// The header of the rows RunStartupRuns prints.
void PrintStartupHeader();

// Starts `self` `runs` times as each kind of start-up child, in turns, on the host in `host`,
// and prints a row for each kind: the median and the largest time to the first frame.
int RunStartupRuns(const std::string& self, const std::string& host, int runs);

}  // namespace lx::bench
