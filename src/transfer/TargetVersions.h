#pragma once

#include <string>
#include <vector>

namespace lx {

// The first version index that can receive an import (Lyrimo 7); older versions can only be
// exported from.
inline constexpr int kFirstTargetVersion = 2;

// The versions an import can go into, in ascending order, with their display names.
struct TlxTargetVersions {
  std::vector<int> Versions;
  std::vector<std::string> Names;  // Names[i] belongs to Versions[i]
  int DefaultIndex = -1;           // the highest version; -1 when there is none

  // The version at position `index`, or -1 when `index` is outside the list.
  int VersionAt(int index) const;
};

// The installed versions (ascending version indices) that can receive an import.
TlxTargetVersions TargetVersionsOf(const std::vector<int>& installed);

}  // namespace lx
