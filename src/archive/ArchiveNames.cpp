#include "archive/ArchiveNames.h"

#include <set>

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
      for (int n = 1;; ++n) {
        chosen = name + "_" + std::to_string(n);
        const std::string folded = platform::FoldCase(chosen);
        if (taken.count(folded) == 0 && given.count(folded) == 0) break;
      }
    }
    taken.insert(platform::FoldCase(chosen));
    result.push_back(chosen);
  }
  return result;
}

}  // namespace lx
