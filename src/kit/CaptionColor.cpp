/*
 * Plain integer arithmetic without system calls, so both functions work on any platform.
 */
#include "kit/CaptionColor.h"

namespace lx {

bool IsWindows11Version(unsigned major, unsigned minor, unsigned build) {
  return major == 10 && (minor != 0 || build > 21999);
}

std::uint32_t ArgbToColorRef(std::uint32_t argb) {
  const std::uint32_t r = (argb >> 16) & 0xFF;
  const std::uint32_t g = (argb >> 8) & 0xFF;
  const std::uint32_t b = argb & 0xFF;
  // For example, 0xFF112233 becomes 0x00332211.
  return (b << 16) | (g << 8) | r;
}

}  // namespace lx
