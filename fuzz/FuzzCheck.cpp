/*
 * Turns broken rules into aborts, and holds the extraction planner to such rules. CheckedPlan
 * enters the parts of each planned place into one shared tree of numbered nodes, so that places
 * are compared by node number rather than by text. Clashes between files and folders are looked
 * for only after the last member, since a later member can need a folder where an earlier one put
 * a file.
 */
#include "FuzzCheck.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "archive/ImportRenames.h"
#include "archive/MediaNameRepair.h"
#include "platform/Utf8.h"

namespace lx::fuzz {

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

std::string_view AsText(const unsigned char* data, std::size_t size) {
  // With size 0 the pointer is not used, so it may be null.
  return size == 0 ? std::string_view{}
                   : std::string_view(reinterpret_cast<const char*>(data), size);
}

std::vector<TlxMemberPlan> CheckedPlan(const std::vector<TlxZipEntry>& entries) {
  TlxImportRenames renames;
  std::vector<TlxMemberPlan> plans = PlanExtraction(entries, renames);
  Check(plans.size() == entries.size(), "one plan per member");
  // Every place as a path of nodes: (parent node, folded part) -> node. Kept per part, so that a
  // name of many thousand parts costs its length, not its length squared.
  std::map<std::pair<std::size_t, std::string>, std::size_t> nodes;
  std::set<std::size_t> files;
  std::set<std::size_t> folders;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    const TlxMemberPlan& plan = plans[i];
    if (plan.action == TlxMemberPlan::Action::Skip) continue;
    const std::string& relative = plan.relative;
    const std::string label = "member \"" + entries[i].name + "\" planned as \"" + relative + "\"";
    Check(!relative.empty(), "empty place for " + label);
    // Repairing a planned place again must change nothing.
    Check(RepairEntryName(relative) == relative, "unrepaired place for " + label);
    std::size_t node = 0;
    std::size_t at = 0;
    for (;;) {
      const std::size_t slash = relative.find('/', at);
      // The last part has no slash after it and takes the rest of the text. A place ending in a
      // slash leaves an empty last part, which the next check refuses.
      const std::string part = relative.substr(at, slash == std::string::npos ? slash : slash - at);
      Check(!part.empty() && part != "." && part != "..", "bad part in " + label);
      Check(part.find('\\') == std::string::npos, "backslash in " + label);
      // Node 0 is the root, so new numbers start at 1. "A/b" makes nodes 1 and 2; "a/c" then finds
      // 1 again through case folding and adds 3.
      node = nodes.try_emplace({node, platform::FoldCase(part)}, nodes.size() + 1).first->second;
      if (slash == std::string::npos) break;
      // A part followed by a slash must be a folder, even if no member names it as one.
      folders.insert(node);
      at = slash + 1;
    }
    if (plan.action == TlxMemberPlan::Action::File) {
      Check(files.insert(node).second, "two files on one name: " + label);
      Check(!IsShortcutEntry(relative), "shortcut unpacked: " + label);
    } else {
      folders.insert(node);
    }
  }
  // Files "a" and "a/b" put the node of "a" in both sets and fail here, in whichever order they
  // came.
  for (std::size_t file : files) {
    Check(folders.count(file) == 0, "a file where a folder goes");
  }
  return plans;
}

}  // namespace lx::fuzz
