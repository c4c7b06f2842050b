#include "archive/ExtractPlan.h"

#include <limits>
#include <set>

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

// The names a file goes by when its own is taken: the number goes before the extension
// ("a/b_1.txt"). A name that is all extension (".hidden") is numbered at its end
// (".hidden_1"), so that the number never ends up in front of its only dot.
platform::NameForNumber NumberedFileNames(const std::string& relative) {
  const std::string name = platform::LastMemberPart(relative);
  std::string extension = platform::ExtensionOf(name);
  if (extension.size() == name.size()) extension.clear();
  return platform::NumberedNames(relative.substr(0, relative.size() - extension.size()), "_",
                                 extension);
}

}  // namespace

std::vector<TlxMemberPlan> PlanExtraction(const std::vector<TlxZipEntry>& entries,
                                          TlxImportRenames& renames) {
  std::vector<TlxMemberPlan> plans(entries.size());
  std::vector<std::string> repairedNames(entries.size());
  // Names as Windows compares them: every folder the members need, and the files placed.
  std::set<std::string> taken;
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
    const std::size_t end = folder ? relative.size() : relative.rfind('/');
    for (std::size_t at = 0; end != std::string::npos && at < end;) {
      std::size_t slash = relative.find('/', at);
      if (slash == std::string::npos || slash > end) slash = end;
      taken.insert(platform::FoldCase(relative.substr(0, slash)));
      at = slash + 1;
    }
  }

  // Files whose names needed no repair claim them first, so that a repaired name never takes
  // the place of a file that was called so in the archive.
  std::vector<bool> placed(entries.size(), false);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TlxMemberPlan& plan = plans[i];
    if (plan.action != TlxMemberPlan::Action::File || repairedNames[i] != entries[i].name) {
      continue;
    }
    placed[i] = taken.insert(platform::FoldCase(plan.relative)).second;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    TlxMemberPlan& plan = plans[i];
    if (plan.action != TlxMemberPlan::Action::File || placed[i]) continue;
    const platform::NameForNumber names = NumberedFileNames(plan.relative);
    const std::string name = names(platform::FirstFreeNumber(
        names,
        [&taken](const std::string& candidate) {
          return taken.count(platform::FoldCase(candidate)) != 0;
        },
        0, std::numeric_limits<int>::max()));
    taken.insert(platform::FoldCase(name));
    if (name != plan.relative) {
      plan.relative = name;
      plan.displayName = platform::LastMemberPart(name);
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
