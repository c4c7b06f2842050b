/*
 * Matches in one loop over decoded code points, returning only to the latest star on a mismatch.
 */
#include "Wildcard.h"

#include <cstdint>
#include <vector>

#include "platform/Utf8.h"

namespace lx::platform::posix {

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::vector<char32_t> p = DecodeUtf8(pattern);
  std::vector<char32_t> n = DecodeUtf8(name);
  std::size_t pi = 0, ni = 0, starP = SIZE_MAX, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == U'*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && (p[pi] == U'?' || FoldCase(p[pi]) == FoldCase(n[ni]))) {
      ++pi;
      ++ni;
    } else if (starP != SIZE_MAX) {
      // The star takes one more character: "*ab" on "aab" fails at the second "a", then resumes
      // there with starN at 1.
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

}  // namespace lx::platform::posix
