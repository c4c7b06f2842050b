#include "platform/VersionInfo.h"

#include "VersionStrings.h"
#include "platform/VersionRules.h"

namespace lx::platform {

// Executables here carry no version resource: the build compiled in the strings the Windows
// resource holds, which has no ProductBuild value either. They go through the same rules.
TVersionInfo ReadVersionInfo() {
  TVersionInfo info;
  info.CompanyName = TrimVersionValue(LX_VERSION_COMPANY_NAME);
  info.FileVersion = TrimVersionValue(LX_VERSION_FILE_VERSION);
  info.LegalCopyright = TrimVersionValue(LX_VERSION_LEGAL_COPYRIGHT);
  info.ProductName = TrimVersionValue(LX_VERSION_PRODUCT_NAME);
  info.ProductVersion = TrimVersionValue(LX_VERSION_PRODUCT_VERSION);
  FixUpProductBuild(info);
  return info;
}

TVersionInfo ReadVersionInfoOf(const std::string&) {
  return {};
}

}  // namespace lx::platform
