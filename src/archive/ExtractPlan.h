#pragma once

#include <string>
#include <vector>

#include "archive/ImportRenames.h"
#include "archive/UnpackedNames.h"
#include "zip/ZipReader.h"

namespace lx {

// Where one archive member goes when an archive is unpacked.
struct TlxMemberPlan {
  enum class Action { Skip, Folder, File };
  Action action = Action::Skip;
  // The member's place below the unpacking folder, parts separated by "/": repaired, numbered
  // when taken, without empty or "." parts. Empty for a skipped member.
  std::string relative;
  // The repaired name's last part, for the progress text.
  std::string displayName;
};

// Plans the unpacking of every member, in directory order, and fills `renames` with the members
// whose names had to be repaired, the files that land under another path and the folder of each
// profile. Names are repaired for Windows (RepairEntryName). The members of each profile
// ("profiles/<name>/...") land in a folder of their own, whatever the name repairs to: two
// profiles whose names are one for Windows are never merged. A member that would land outside the
// unpacking folder (an absolute name, a ".." part) or that is a shortcut
// (".lnk") is skipped. Two files that would land on the same file, as Windows compares names
// (ignoring case), keep their names in directory order, members that needed no repair first;
// a later one gets a numbered name ("a-b.jpg" -> "a-b_1.jpg").
std::vector<TlxMemberPlan> PlanExtraction(const std::vector<TlxZipEntry>& entries,
                                          TlxImportRenames& renames);

// The same, taking the names in `names`, which then tells what the planning kept and looked up.
std::vector<TlxMemberPlan> PlanExtraction(const std::vector<TlxZipEntry>& entries,
                                          TlxImportRenames& renames, TlxUnpackedNames& names);

// Where the member `storedName` (a folder when `folder`) of the archive planned into `renames`
// was unpacked, or would have been had the archive held it, below the unpacking folder; "" for a
// name that is not unpacked, or that lies in a profile the archive has no member of.
std::string UnpackedPlace(const TlxImportRenames& renames, const std::string& storedName,
                          bool folder);

}  // namespace lx
