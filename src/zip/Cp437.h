#pragma once

#include <string>
#include <string_view>

namespace lx::zip {

// Member names of archives that do not mark them as UTF-8 are in code page 437.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace lx::zip
