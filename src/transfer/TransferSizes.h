#pragma once

#include <cstdint>
#include <vector>

#include "archive/ProfileManifest.h"
#include "profiles/Profile.h"

namespace lx {

// `sum` + `size` for totals of sizes that come from outside (a manifest, a measurement): a
// negative size counts as 0 and the sum stops at INT64_MAX instead of wrapping, so that no
// value can make a total smaller than its honest part.
std::int64_t AddSize(std::int64_t sum, std::int64_t size);

// Measures the profile's data folder. One that cannot be measured counts as 0 bytes (and is
// still exported): a listing error must not keep the profile "unmeasured" forever.
void MeasureProfile(TlxProfile& profile);

// What the profile adds to an export: 0 while unmeasured (or unmeasurable), its whole data
// folder with media, the part outside Resources without.
std::int64_t GetExportSize(const TlxProfile& profile, bool includeResources);

// The space an export of `profiles` needs: the sum of their export sizes.
std::int64_t ExportRequiredBytes(const std::vector<const TlxProfile*>& profiles,
                                 bool includeResources);

// The space an import of the manifest's entries at `indices` needs: the sum of their data
// sizes. Indices outside the manifest add nothing.
std::int64_t ImportRequiredBytes(const TlxProfileManifest& manifest,
                                 const std::vector<std::int32_t>& indices);

}  // namespace lx
