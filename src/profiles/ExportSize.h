#pragma once

#include <cstdint>
#include <vector>

#include "profiles/Profile.h"

namespace lx {

// What an export of profiles is expected to write, counted once for the export's progress and
// for the space checks before it, so that the two cannot drift apart.

// `sum` + `size` for totals of sizes that come from outside (a manifest, a measurement): a
// negative size counts as 0 and the sum stops at INT64_MAX instead of wrapping, so that no
// value can make a total smaller than its honest part.
std::int64_t AddSize(std::int64_t sum, std::int64_t size);

// What the profile adds to an export: 0 while unmeasured (or unmeasurable), its whole data
// folder with media, the part outside Resources without.
std::int64_t GetExportSize(const TlxProfile& profile, bool includeResources);

// The space an export of `profiles` needs: the sum of their export sizes.
std::int64_t ExportRequiredBytes(const std::vector<const TlxProfile*>& profiles,
                                 bool includeResources);

}  // namespace lx
