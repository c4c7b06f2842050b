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

std::string ExportRowText(const TlxProfile& profile, bool includeResources) {
  const std::string head = Head(profile.LYVersionIndex(), profile.ProfileName());
  if (profile.TotalSizeBytes() < 0) return head + kDash + "Calculating...";
  if (profile.TotalSizeBytes() == 0) return head;
  return head + kDash + FormatByteSize(GetExportSize(profile, includeResources));
}

std::string ImportRowText(const TlxProfileManifestEntry& entry) {
  const std::string head = Head(entry.LYVersionIndex, entry.ProfileName);
  if (entry.DataSizeBytes <= 0) return head;
  return head + kDash + FormatByteSize(entry.DataSizeBytes);
}

std::string TotalSelectedText(std::int64_t bytes) {
  return "Total selected: " + FormatByteSize(bytes);
}

std::string TotalCalculatingText() {
  return "Total selected: Calculating...";
}

}  // namespace lx
