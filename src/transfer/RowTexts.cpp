/*
 * Builds the texts of the list rows and of the total below them. Both kinds of row share one head,
 * and a tail is added only when there is a size, or a pending measurement, to show. The
 * plain-string variants join the same two parts, so they cannot drift from the split ones.
 */
#include "transfer/RowTexts.h"

#include "profiles/ByteSize.h"
#include "profiles/ExportSize.h"
#include "profiles/VersionTable.h"

namespace lx {

namespace {

// U+2014 EM DASH between blanks.
constexpr const char* kDash = " \u2014 ";

std::string Head(int versionIndex, const std::string& name) {
  return "(" + VersionPrettyName(versionIndex) + ") " + name;
}

}  // namespace

TlxRowText ExportRow(const TlxProfile& profile, bool includeResources) {
  TlxRowText row{Head(profile.LYVersionIndex(), profile.ProfileName()), {}};
  // A negative total means not measured yet, while 0 leaves the tail empty. The total only picks
  // the case: the size shown comes from GetExportSize, which takes includeResources into account.
  if (profile.TotalSizeBytes() < 0) {
    row.Tail = std::string(kDash) + "Calculating...";
  } else if (profile.TotalSizeBytes() > 0) {
    row.Tail = kDash + FormatByteSize(GetExportSize(profile, includeResources));
  }
  return row;
}

std::string ExportRowText(const TlxProfile& profile, bool includeResources) {
  return ExportRow(profile, includeResources).Whole();
}

TlxRowText ImportRow(const TlxProfileManifestEntry& entry) {
  TlxRowText row{Head(entry.LYVersionIndex, entry.ProfileName), {}};
  if (entry.DataSizeBytes > 0) row.Tail = kDash + FormatByteSize(entry.DataSizeBytes);
  return row;
}

std::string ImportRowText(const TlxProfileManifestEntry& entry) {
  return ImportRow(entry).Whole();
}

std::string TotalSelectedText(std::int64_t bytes) {
  return "Total selected: " + FormatByteSize(bytes);
}

std::string TotalCalculatingText() {
  return "Total selected: Calculating...";
}

}  // namespace lx
