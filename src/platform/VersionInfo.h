#pragma once

#include <string>

namespace lx::platform {

// The strings of a program's version resource. A value the resource lacks stays empty.
struct TVersionInfo {
  std::string CompanyName;
  std::string FileVersion;
  std::string LegalCopyright;
  std::string ProductName;
  std::string ProductVersion;
  // The build number the window's caption shows: the resource's ProductBuild value, else the file
  // version, without one trailing ".0" (2.2.5.0 gives 2.2.5).
  std::string ProductBuild;
};

// The running program's own version. On Windows, read from its executable's version resource:
// all empty when it has none or it cannot be read. Elsewhere executables carry no resources, and
// the strings the build compiled in stand in for them.
TVersionInfo ReadVersionInfo();

// The version resource of the executable at `exePath`; all empty when it has none or it cannot
// be read (always so where executables carry no resources).
TVersionInfo ReadVersionInfoOf(const std::string& exePath);

}  // namespace lx::platform
