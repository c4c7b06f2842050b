#pragma once

#include <string_view>

namespace lx {

// Style names are compared without regard to ASCII case, as the style lookups of the original
// resources were.
bool SameStyleName(std::string_view a, std::string_view b);

}  // namespace lx
