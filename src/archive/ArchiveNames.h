#pragma once

#include <string>
#include <vector>

namespace lx {

// The names the profiles of one archive go by, in the order given. Windows takes two names that
// differ only in case for one, so within an archive every name must be unique ignoring case:
// the first keeps its name, a later one gets "_1" (then "_2", ...) appended, choosing a suffix
// that no other profile of the archive is called.
std::vector<std::string> UniqueArchiveNames(const std::vector<std::string>& names);

}  // namespace lx
