#include "transfer/TransferSizes.h"

#include "platform/Error.h"
#include "profiles/ProfilesMgr.h"

#include <limits>

namespace lx {

std::int64_t AddSize(std::int64_t sum, std::int64_t size) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  if (size <= 0) return sum;
  return size > kMax - sum ? kMax : sum + size;
}

void MeasureProfile(TlxProfile& profile) {
  try {
    TlxProfilesMgr::CalculateProfileSize(profile);
  } catch (const Error&) {
    // A profile that cannot be measured is still exported; it only adds nothing to the space
    // the checks ask for. Should its folder really be unreadable, the export itself says so.
    profile.SetTotalSizeBytes(0);
  }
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

std::int64_t ImportRequiredBytes(const TlxProfileManifest& manifest,
                                 const std::vector<std::int32_t>& indices) {
  std::int64_t required = 0;
  for (std::int32_t index : indices) {
    if (index < 0 || static_cast<std::size_t>(index) >= manifest.Profiles.size()) continue;
    required = AddSize(required, manifest.Profiles[static_cast<std::size_t>(index)].DataSizeBytes);
  }
  return required;
}

}  // namespace lx
