#include "archive/ExtractPlan.h"

#include <set>

#include "platform/PathParts.h"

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

// The repaired name as a path below the unpacking folder, or "" when it would lie outside it
// (or is no path at all).
std::string Contained(const std::string& repaired) {
  if (repaired.empty() || repaired.front() == '/' || repaired.front() == '\\') return {};
  std::string relative;
  for (const std::string& part : SplitParts(repaired)) {
    if (part == "..") return {};
    if (part.empty() || part == ".") continue;
    if (!relative.empty()) relative += '/';
    relative += part;
  }
  return relative;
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
  // The folder each file lands in; every folder the members need is taken before any file.
  std::vector<TlxUnpackedNames::Folder> parents(entries.size(), TlxUnpackedNames::kTop);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& stored = entries[i].name;
    const std::string repaired = RepairEntryName(stored);
    repairedNames[i] = repaired;
    TlxMemberPlan& plan = plans[i];
    plan.displayName = platform::LastMemberPart(repaired);
    const std::string relative = Contained(repaired);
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
  // the place of a file that was called so in the archive.
  std::vector<bool> placed(entries.size(), false);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TlxMemberPlan& plan = plans[i];
    if (plan.action != TlxMemberPlan::Action::File || repairedNames[i] != entries[i].name) {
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
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TlxMemberPlan& plan = plans[i];
    if (plan.action != TlxMemberPlan::Action::File) continue;
    const std::string from = Contained(entries[i].name);
    if (from.empty() || !seen.insert(from).second || from == plan.relative) continue;
    renames.moved.push_back({from, plan.relative});
  }
  return plans;
}

}  // namespace lx
