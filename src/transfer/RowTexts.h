#pragma once

#include <cstdint>
#include <string>

#include "archive/ProfileManifest.h"
#include "profiles/Profile.h"

namespace lx {

// A row's text in its two parts: the head ("(Lyrimo 8) Name") is what a narrow row may shorten,
// the tail (" — 12.3 MB", " — Calculating..." or nothing) what it must always show.
struct TlxRowText {
  std::string Head;
  std::string Tail;
  std::string Whole() const { return Head + Tail; }
};

// The text of a local profile's row: "(Lyrimo 8) Name — 12.3 MB", without a size when the
// profile measured 0 bytes, and " — Calculating..." until it is measured.
TlxRowText ExportRow(const TlxProfile& profile, bool includeResources);
std::string ExportRowText(const TlxProfile& profile, bool includeResources);

// The text of an archive entry's row: "(Lyrimo 8) Name — 12.3 MB", without a size when the entry
// records none.
TlxRowText ImportRow(const TlxProfileManifestEntry& entry);
std::string ImportRowText(const TlxProfileManifestEntry& entry);

// The line under a list: "Total selected: " and the size of the chosen rows (0 B for none).
std::string TotalSelectedText(std::int64_t bytes);
// The export list's total before any profile has been measured.
std::string TotalCalculatingText();

}  // namespace lx
