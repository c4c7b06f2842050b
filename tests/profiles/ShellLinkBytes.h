#pragma once

#include <string>

namespace lx::test {

// The bytes of a shell link file whose link information records `localBasePath` (ANSI bytes),
// with an item ID list of `idListBytes` bytes before it when that is not negative.
std::string ShellLinkBytes(const std::string& localBasePath, int idListBytes = -1);

}  // namespace lx::test
