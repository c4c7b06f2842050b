/*
 * Gives both times on one scale, nanoseconds since boot, so a start recorded by the kernel can be
 * subtracted from a later clock reading, even one taken in another process.
 */
#include "BootClock.h"

#include <unistd.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace lx::bench {

std::int64_t BootNs() {
  timespec now{};
  ::clock_gettime(CLOCK_BOOTTIME, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

std::int64_t ProcessStartNs() {
  std::ifstream in("/proc/self/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The command name (field 2) may hold blanks and parentheses: count fields after its last ')'.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  // Counting begins at 3 because the cut above dropped the process id and the command name.
  for (int number = 3; fields >> field; ++number) {
    if (number == 22) {
      const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
      if (ticksPerSecond <= 0) return -1;
      // Dividing first keeps the product small: at 100 ticks per second a tick is 10,000,000 ns,
      // so 12,345 ticks give 123,450,000,000 ns.
      return static_cast<std::int64_t>(std::stoll(field)) * (1'000'000'000 / ticksPerSecond);
    }
  }
  return -1;
}

}  // namespace lx::bench
