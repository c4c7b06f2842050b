#pragma once

#include <string_view>

namespace lx {

// The order in which the Windows shell sorts names: on Windows the shell's own StrCmpLogicalW,
// elsewhere PortableCompareLogical. Negative, 0 or positive. Names the shell holds equal ("a01"
// and "a1", "abc" and "ABC") are told apart by their bytes, so a sort gives the same order
// whatever order the names came in; 0 means identical.
int CompareLogical(std::string_view a, std::string_view b);

// Our own rendering of the shell's order, for systems without a shell: runs of digits compare
// as numbers and come before any other character, letters compare without regard to case and
// with accented Latin letters next to their base letter. Ties broken as above.
int PortableCompareLogical(std::string_view a, std::string_view b);

// True when `a` sorts before `b` in logical order; for std::sort.
struct LogicalLess {
  bool operator()(std::string_view a, std::string_view b) const { return CompareLogical(a, b) < 0; }
};

}  // namespace lx
