#pragma once

#include <cstdint>
#include <string>

#include "archive/ProfileManifest.h"
#include "profiles/Profile.h"

namespace lx {

// The text of a local profile's row: "(Lyrimo 8) Name — 12.3 MB", without a size when the
// profile measured 0 bytes, and " — Calculating..." until it is measured.
std::string ExportRowText(const TlxProfile& profile, bool includeResources);

// The text of an archive entry's row: "(Lyrimo 8) Name — 12.3 MB", without a size when the entry
// records none.
std::string ImportRowText(const TlxProfileManifestEntry& entry);

// The line under a list: "Total selected: " and the size of the chosen rows (0 B for none).
std::string TotalSelectedText(std::int64_t bytes);
// The export list's total before any profile has been measured.
std::string TotalCalculatingText();

}  // namespace lx
