/*
 * The first call fills a static that later calls return.
 */
#include "AppVersionInfo.h"

namespace lx {

const platform::TVersionInfo& AppVersionInfo() {
  static const platform::TVersionInfo kInfo = platform::ReadVersionInfo();
  return kInfo;
}

}  // namespace lx
