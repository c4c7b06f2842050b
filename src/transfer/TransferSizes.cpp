#include "transfer/TransferSizes.h"

#include "platform/Error.h"
#include "profiles/ProfilesMgr.h"

namespace lx {

void MeasureProfile(TlxProfile& profile) {
  try {
    TlxProfilesMgr::CalculateProfileSize(profile);
  } catch (const Error&) {
    // A profile that cannot be measured is still exported; it only adds nothing to the space
    // the checks ask for. Should its folder really be unreadable, the export itself says so.
    profile.SetTotalSizeBytes(0);
  }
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
