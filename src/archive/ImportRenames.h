#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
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
  // number against a clash and before a profile's own folder is given.
  TlxRenameMap repaired;
  // Every file unpacked under another path than the archive gives it (repaired, numbered against
  // a clash, or both), as paths below the unpacking folder. One per stored path: the first member
  // of that path in directory order, which is the one that keeps the name when others clash with
  // it (an exact duplicate then moves nothing that a stored value could tell apart). A profile's
  // member keeps the profile's name as stored on the archive's side, whatever it holds, so that
  // both paths have as many parts.
  std::vector<TlxPathRename> moved;
  // Each profile of the archive, by the name its members give it ("profiles/<name>/...") exactly
  // as stored -> the folder below "profiles" it was unpacked in. Every profile has a folder of
  // its own, also when its name is another's once repaired or compared without case.
  std::map<std::string, std::string> profileFolders;
  // The files directly in a profile's folder (its descriptor), by their stored path (as in
  // `moved`) -> the path they were unpacked under.
  std::map<std::string, std::string> profileFiles;
  // (profile folder as unpacked, "profiles/<folder>", folded as Windows compares names; a file
  // name as stored) for each name that several files of that profile bear without all being
  // unpacked under one name: a value holding such a name alone cannot tell which file it meant.
  std::set<std::pair<std::string, std::string>> sharedNames;
};

// What the media databases of one imported data folder are to follow.
struct TlxFolderRenames {
  // The files of the folder that were unpacked under another path, with paths below it.
  std::vector<TlxPathRename> moved;
  // Names (last parts, as stored) of moved files that other files of the profile bear too.
  std::set<std::string> sharedNames;
};

// The files of `renames.moved` that were unpacked below `folder` (a path below the unpacking
// folder, as planned), with paths below that folder. The folder is compared as Windows compares
// names, without regard to case, since that decides which folder a member landed in.
// Moves that change nothing below the folder (a profile unpacked in a folder of another name)
// are left out.
std::vector<TlxPathRename> MovedBelow(const TlxImportRenames& renames, const std::string& folder);

// MovedBelow, with the shared names of the profile that `folder` lies in.
TlxFolderRenames RenamesBelow(const TlxImportRenames& renames, const std::string& folder);

// The note for a profile whose databases keep names that several of its files bear: which
// names, and why rows holding them alone were left as they were.
std::string SharedNamesNote(const std::string& profileName, const std::set<std::string>& names);

}  // namespace lx
