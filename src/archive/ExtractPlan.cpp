#include "archive/ExtractPlan.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "archive/ImportFolderNames.h"
#include "platform/FreeName.h"
#include "platform/PathParts.h"
#include "platform/Utf8.h"

namespace lx {

namespace {

std::vector<std::string> SplitParts(const std::string& name) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    parts.push_back(name.substr(start, slash - start));
    if (slash == std::string::npos) return parts;
    start = slash + 1;
  }
}

// `parts` from `first` on as a path below the unpacking folder, appended to `relative`; false
// when they would lead outside it. Empty and "." parts are dropped.
bool AppendContained(const std::vector<std::string>& parts, std::size_t first,
                     std::string& relative) {
  for (std::size_t i = first; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part == "..") return false;
    if (part.empty() || part == ".") continue;
    if (!relative.empty()) relative += '/';
    relative += part;
  }
  return true;
}

// Whether the member lies in the folder of a profile: "profiles/<name>/...". The profile's name
// is then its second part, whatever it holds.
bool IsProfileMember(const std::vector<std::string>& parts) {
  static const std::string kProfiles = platform::FoldCase("profiles");
  return parts.size() >= 3 && platform::FoldCase(parts[0]) == kProfiles;
}

// Whether repairing changed none of the parts that tell a member from the others of its profile:
// all of them, or those below the profile's folder, or below its data folder ("<name> Data"),
// which every file of the profile shares.
bool NeedsNoRepair(const std::vector<std::string>& stored,
                   const std::vector<std::string>& repaired) {
  std::size_t first = 0;
  if (IsProfileMember(stored))
    first = stored.size() > 3 && stored[2] == stored[1] + " Data" ? 3 : 2;
  return std::equal(stored.begin() + static_cast<std::ptrdiff_t>(first), stored.end(),
                    repaired.begin() + static_cast<std::ptrdiff_t>(first), repaired.end());
}

// The repaired name's `parts` as a path below the unpacking folder, or "" when it would lie
// outside it (or is no path at all). A profile's members go into the folder `folders` gives its
// name (`stored`, the parts as stored, tell the name); with no `folders` they keep the stored
// name, which gives the place as the archive names it.
std::string Contained(const std::vector<std::string>& parts, const std::vector<std::string>& stored,
                      const std::map<std::string, std::string>* folders) {
  if (parts.front().empty() || parts.front().front() == '\\') return {};
  std::string relative;
  std::size_t first = 0;
  if (IsProfileMember(stored)) {
    relative = "profiles/" + (folders ? folders->at(stored[1]) : stored[1]);
    first = 2;
  }
  if (!AppendContained(parts, first, relative)) return {};
  return relative;
}

// The place of a member as the archive names it.
std::string Contained(const std::string& stored) {
  const std::vector<std::string> parts = SplitParts(stored);
  return Contained(parts, parts, nullptr);
}

// A folder of its own below "profiles" for each profile name the members give, in the order
// they come: the name repaired for Windows (ImportFolderName), numbered when another profile's
// folder holds it in any case. Names that need no repair take theirs first, so a repaired name
// never takes the folder of a profile that was called so in the archive.
std::map<std::string, std::string> ProfileFolders(const std::vector<TlxZipEntry>& entries) {
  std::vector<std::string> order;
  std::map<std::string, std::string> folders;
  for (const TlxZipEntry& entry : entries) {
    const std::vector<std::string> parts = SplitParts(entry.name);
    if (IsProfileMember(parts) && folders.emplace(parts[1], std::string()).second) {
      order.push_back(parts[1]);
    }
  }
  std::set<std::string> taken;
  for (const std::string& name : order) {
    const std::string folder = ImportFolderName(name);
    if (folder == name && taken.insert(platform::FoldCase(folder)).second) folders[name] = folder;
  }
  std::map<std::string, int> next;  // folded folder name -> the number to try next
  for (const std::string& name : order) {
    if (!folders[name].empty()) continue;
    const std::string folder = ImportFolderName(name);
    const platform::NameForNumber numbered = platform::NumberedNames(folder);
    int& from = next[platform::FoldCase(folder)];
    const int number = platform::FirstFreeNumber(
        numbered,
        [&taken](const std::string& candidate) {
          return taken.count(platform::FoldCase(candidate)) != 0;
        },
        from, std::numeric_limits<int>::max());
    folders[name] = numbered(number);
    taken.insert(platform::FoldCase(folders[name]));
    from = number;
  }
  return folders;
}

}  // namespace

std::vector<TlxMemberPlan> PlanExtraction(const std::vector<TlxZipEntry>& entries,
                                          TlxImportRenames& renames) {
  TlxUnpackedNames names;
  return PlanExtraction(entries, renames, names);
}

std::vector<TlxMemberPlan> PlanExtraction(const std::vector<TlxZipEntry>& entries,
                                          TlxImportRenames& renames, TlxUnpackedNames& names) {
  std::vector<TlxMemberPlan> plans(entries.size());
  std::vector<std::string> repairedNames(entries.size());
  renames.profileFolders = ProfileFolders(entries);
  // The folder each file lands in; every folder the members need is taken before any file.
  std::vector<TlxUnpackedNames::Folder> parents(entries.size(), TlxUnpackedNames::kTop);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& stored = entries[i].name;
    const std::string repaired = RepairEntryName(stored);
    repairedNames[i] = repaired;
    TlxMemberPlan& plan = plans[i];
    plan.displayName = platform::LastMemberPart(repaired);
    const std::string relative =
        Contained(SplitParts(repaired), SplitParts(stored), &renames.profileFolders);
    if (relative.empty()) continue;
    const bool folder = !stored.empty() && stored.back() == '/';
    if (!folder && IsShortcutEntry(repaired)) continue;
    plan.action = folder ? TlxMemberPlan::Action::Folder : TlxMemberPlan::Action::File;
    plan.relative = relative;
    const std::size_t slash = relative.rfind('/');
    const std::size_t end = folder ? relative.size() : (slash == std::string::npos ? 0 : slash);
    parents[i] = names.AddFolders(relative, end);
  }

  // Files whose names needed no repair claim them first, so that a repaired name never takes
  // the place of a file that was called so in the archive. A profile's own name does not count:
  // its folder is its own whatever it is called.
  std::vector<bool> placed(entries.size(), false);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TlxMemberPlan& plan = plans[i];
    if (plan.action != TlxMemberPlan::Action::File ||
        !NeedsNoRepair(SplitParts(entries[i].name), SplitParts(repairedNames[i]))) {
      continue;
    }
    placed[i] = names.Claim(parents[i], platform::LastMemberPart(plan.relative));
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    TlxMemberPlan& plan = plans[i];
    if (plan.action != TlxMemberPlan::Action::File || placed[i]) continue;
    const std::string wanted = platform::LastMemberPart(plan.relative);
    const std::string name = names.ClaimNumbered(parents[i], wanted);
    if (name != wanted) {
      plan.relative.replace(plan.relative.size() - wanted.size(), wanted.size(), name);
      plan.displayName = name;
    }
  }

  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (repairedNames[i] != entries[i].name) renames.repaired[entries[i].name] = repairedNames[i];
  }
  // Stored names with their empty and "." parts dropped, as Contained does with the repaired
  // ones; repairs keep such parts as they are, so both paths have the same parts.
  std::set<std::string> seen;
  // Per profile folder and stored file name: the names its files were unpacked under.
  std::map<std::pair<std::string, std::string>, std::set<std::string>> namesGiven;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TlxMemberPlan& plan = plans[i];
    if (plan.action != TlxMemberPlan::Action::File) continue;
    const std::vector<std::string> parts = SplitParts(entries[i].name);
    if (IsProfileMember(parts)) {
      const std::string profile =
          platform::FoldCase("profiles/" + renames.profileFolders.at(parts[1]));
      namesGiven[{profile, parts.back()}].insert(platform::LastMemberPart(plan.relative));
    }
    const std::string from = Contained(entries[i].name);
    if (from.empty() || !seen.insert(from).second) continue;
    if (parts.size() == 3 && IsProfileMember(parts)) renames.profileFiles[from] = plan.relative;
    if (from != plan.relative) renames.moved.push_back({from, plan.relative});
  }
  for (const auto& [where, given] : namesGiven) {
    if (given.size() > 1) renames.sharedNames.insert(where);
  }
  return plans;
}

std::string UnpackedPlace(const TlxImportRenames& renames, const std::string& storedName,
                          bool folder) {
  if (storedName.empty()) return {};
  const std::vector<std::string> parts = SplitParts(storedName);
  if (IsProfileMember(parts) && renames.profileFolders.count(parts[1]) == 0) return {};
  if (!folder) {
    const auto file = renames.profileFiles.find(Contained(storedName));
    if (file != renames.profileFiles.end()) return file->second;
  }
  return Contained(SplitParts(RepairEntryName(storedName)), parts, &renames.profileFolders);
}

}  // namespace lx
