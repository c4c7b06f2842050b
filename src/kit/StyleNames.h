#pragma once

#include <string_view>

namespace lx {

// Style names are compared without regard to ASCII case: the resources spell the same name in
// more than one way ("lx.Label.style", "lx.label.style"), and every spelling must find it.
bool SameStyleName(std::string_view a, std::string_view b);

}  // namespace lx
