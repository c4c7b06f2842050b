/*
 * Answers version lookups from one fixed table, checking the index before each access.
 */
#include "profiles/VersionTable.h"

#include <array>
#include <string_view>

namespace lx {

namespace {

struct VersionRow {
  std::string_view folderSuffix;
  std::string_view prettyName;
};

// A row's position is its version index, so reordering rows changes what stored indices mean.
// Raising kVersionCount without adding a row leaves that version with empty texts.
constexpr std::array<VersionRow, kVersionCount> kVersions = {{
    {"", "Lyrimo 2007-2009"},
    {".v6.1", "Lyrimo 6"},
    {".v7", "Lyrimo 7"},
    {".v8", "Lyrimo 8"},
}};

bool InTable(int versionIndex) {
  return versionIndex >= 0 && versionIndex < kVersionCount;
}

}  // namespace

std::string VersionFolderSuffix(int versionIndex) {
  return InTable(versionIndex) ? std::string(kVersions[versionIndex].folderSuffix) : std::string();
}

std::string VersionPrettyName(int versionIndex) {
  if (!InTable(versionIndex)) return "Lyrimo (version " + std::to_string(versionIndex) + ")";
  return std::string(kVersions[versionIndex].prettyName);
}

}  // namespace lx
