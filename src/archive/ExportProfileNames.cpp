/*
 * Hands out archive names in order, comparing them by the folder each would be imported into
 * rather than by spelling. The names returned keep their own spelling; repair and case folding go
 * only into the keys.
 */
#include "archive/ExportProfileNames.h"

#include <limits>
#include <set>

#include "archive/ImportFolderNames.h"
#include "platform/FreeName.h"
#include "platform/Utf8.h"

namespace lx {

namespace {

// Two names are one profile folder once imported when this is the same for both.
std::string FolderKey(const std::string& name) {
  return platform::FoldCase(ImportFolderName(name));
}

}  // namespace

std::vector<std::string> UniqueArchiveNames(const std::vector<std::string>& names) {
  std::set<std::string> given;
  for (const std::string& name : names) given.insert(FolderKey(name));
  std::set<std::string> taken;
  std::vector<std::string> result;
  result.reserve(names.size());
  for (const std::string& name : names) {
    // Replaced before the lookup, so that two nameless profiles collide and become "Profile" and
    // "Profile_1".
    std::string chosen = NamesNoFolder(name) ? std::string(kNamelessProfileName) : name;
    if (taken.count(FolderKey(chosen)) != 0) {
      const platform::NameForNumber numbered = platform::NumberedNames(chosen);
      chosen = numbered(platform::FirstFreeNumber(
          numbered,
          [&](const std::string& candidate) {
            const std::string key = FolderKey(candidate);
            return taken.count(key) != 0 || given.count(key) != 0;
          },
          1, std::numeric_limits<int>::max()));
    }
    // The key of the name chosen, not of the one asked for, so later names also avoid the numbered
    // ones.
    taken.insert(FolderKey(chosen));
    result.push_back(chosen);
  }
  return result;
}

}  // namespace lx
