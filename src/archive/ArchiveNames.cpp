/*
 * Two passes over the names: the first gathers all of them case-folded, the second hands them out
 * in order and numbers a repeat past the names already given and those still to come.
 */
#include "archive/ArchiveNames.h"

#include <limits>
#include <set>

#include "platform/FreeName.h"
#include "platform/Utf8.h"

namespace lx {

std::vector<std::string> UniqueArchiveNames(const std::vector<std::string>& names) {
  std::set<std::string> given;
  for (const std::string& name : names) given.insert(platform::FoldCase(name));
  std::set<std::string> taken;
  std::vector<std::string> result;
  result.reserve(names.size());
  for (const std::string& name : names) {
    std::string chosen = name;
    if (taken.count(platform::FoldCase(name)) != 0) {
      const platform::NameForNumber names = platform::NumberedNames(name);
      chosen = names(platform::FirstFreeNumber(
          names,
          [&](const std::string& candidate) {
            // With "A", "a", "A_1" the second cannot become "a_1", which the third will need; it
            // gets "a_2".
            const std::string folded = platform::FoldCase(candidate);
            return taken.count(folded) != 0 || given.count(folded) != 0;
          },
          1, std::numeric_limits<int>::max()));
    }
    taken.insert(platform::FoldCase(chosen));
    result.push_back(chosen);
  }
  return result;
}

}  // namespace lx
