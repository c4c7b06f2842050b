#pragma once

#include <string_view>

namespace lx::platform::posix {

// Matches a file name against a Windows wildcard ("*" any run, "?" one character), comparing
// letters without regard to case as Windows does.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace lx::platform::posix
