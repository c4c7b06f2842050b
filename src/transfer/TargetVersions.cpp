/*
 * Filters the installed versions down to import targets; installed {0, 2, 5} gives Versions {2,
 * 5}, DefaultIndex 1 and VersionAt(1) = 5.
 */
#include "transfer/TargetVersions.h"

#include "profiles/VersionTable.h"

namespace lx {

int TlxTargetVersions::VersionAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= Versions.size()) return -1;
  return Versions[static_cast<std::size_t>(index)];
}

TlxTargetVersions TargetVersionsOf(const std::vector<int>& installed) {
  TlxTargetVersions targets;
  for (int version : installed) {
    if (version < kFirstTargetVersion) continue;
    targets.Versions.push_back(version);
    targets.Names.push_back(VersionPrettyName(version));
  }
  // The last entry is the highest because the input ascends; an empty list yields -1.
  targets.DefaultIndex = static_cast<int>(targets.Versions.size()) - 1;
  return targets;
}

}  // namespace lx
