#pragma once

#include <string>
#include <vector>

#include "archive/MediaNameRepair.h"

namespace lx {

// A file's path below a folder, as the archive names it and as it was unpacked; parts separated
// by "/".
struct TlxPathRename {
  std::string from;
  std::string to;
  friend bool operator==(const TlxPathRename&, const TlxPathRename&) = default;
};

// How the members of one archive were renamed while it was unpacked.
struct TlxImportRenames {
  // Members whose names had to be repaired for Windows (a forbidden character, a reserved device
  // name, a trailing dot or blank): full name as stored -> the repaired full name, before any
  // number against a clash. A repair follows from the name alone, so it holds wherever that name
  // occurs, in every profile of the archive.
  TlxRenameMap repaired;
  // Every file unpacked under another path than the archive gives it (repaired, numbered against
  // a clash, or both), as paths below the unpacking folder. One per stored path: the first member
  // of that path in directory order, which is the one that keeps the name when others clash with
  // it (an exact duplicate then moves nothing that a stored value could tell apart).
  std::vector<TlxPathRename> moved;
};

// The files of `renames.moved` that were unpacked below `folder` (a path below the unpacking
// folder, as planned), with paths below that folder. The folder is compared as Windows compares
// names, without regard to case, since that decides which folder a member landed in.
std::vector<TlxPathRename> MovedBelow(const TlxImportRenames& renames, const std::string& folder);

}  // namespace lx
