#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lx {

// The names the profiles of one archive go by, in the order given. Windows takes two names that
// differ only in case for one, so within an archive every name must be unique ignoring case:
// the first keeps its name, a later one gets "_1" (then "_2", ...) appended, choosing a suffix
// that no other profile of the archive is called.
std::vector<std::string> UniqueArchiveNames(const std::vector<std::string>& names);

// `text` (UTF-8) with letters folded to upper case: ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic, the scripts profile names are written in; other characters stay as they are.
std::string FoldCase(std::string_view text);

}  // namespace lx
