#pragma once

#include <cstdint>

namespace lx::bench {

// Nanoseconds since boot (CLOCK_BOOTTIME), comparable across processes.
std::int64_t BootNs();

// When the kernel started this process, in nanoseconds since boot, from field 22 of
// /proc/self/stat (clock ticks, so only to 1/CLK_TCK s); -1 when it cannot be read.
std::int64_t ProcessStartNs();

}  // namespace lx::bench
