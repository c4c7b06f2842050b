#pragma once

#include <cstdint>
#include <vector>

#include "archive/ProfileManifest.h"
#include "profiles/ExportSize.h"  // the export-size rule, for the checks and the rows
#include "profiles/Profile.h"

namespace lx {

// Measures the profile's data folder. One that cannot be measured counts as 0 bytes (and is
// still exported): a listing error must not keep the profile "unmeasured" forever.
void MeasureProfile(TlxProfile& profile);

// The space an import of the manifest's entries at `indices` needs: the sum of their data
// sizes. Indices outside the manifest add nothing.
std::int64_t ImportRequiredBytes(const TlxProfileManifest& manifest,
                                 const std::vector<std::int32_t>& indices);

}  // namespace lx
