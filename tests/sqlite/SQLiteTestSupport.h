#pragma once

#include <string>

namespace lx::test {

// The real SQLite library file the tests load: the system's shared copy natively, the DLL the
// build put beside the test program under Windows.
std::string RealSQLiteLibrary();

// Copies the real SQLite library into `folder` under the name the loader looks for there.
void PlaceSQLiteLibrary(const std::string& folder);

}  // namespace lx::test
