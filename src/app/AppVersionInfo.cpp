#include "AppVersionInfo.h"

namespace lx {

const platform::TVersionInfo& AppVersionInfo() {
  static const platform::TVersionInfo info = platform::ReadVersionInfo();
  return info;
}

}  // namespace lx
