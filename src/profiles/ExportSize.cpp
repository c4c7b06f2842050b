/*
 * Adds up the bytes an export of several profiles will need, with a sum that saturates instead of
 * overflowing.
 */
#include "profiles/ExportSize.h"

#include <limits>

namespace lx {

std::int64_t AddSize(std::int64_t sum, std::int64_t size) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  if (size <= 0) return sum;
  // Compares before adding, since signed overflow is undefined. With `sum` 10 below the maximum, a
  // size of 25 exceeds the remaining 10 and gives the maximum.
  return size > kMax - sum ? kMax : sum + size;
}

std::int64_t GetExportSize(const TlxProfile& profile, bool includeResources) {
  if (profile.TotalSizeBytes() < 0) return 0;
  if (includeResources) return profile.TotalSizeBytes();
  return profile.TotalSizeBytes() - profile.ResourcesSizeBytes();
}

std::int64_t ExportRequiredBytes(const std::vector<const TlxProfile*>& profiles,
                                 bool includeResources) {
  std::int64_t required = 0;
  for (const TlxProfile* profile : profiles) {
    required = AddSize(required, GetExportSize(*profile, includeResources));
  }
  return required;
}

}  // namespace lx
