#pragma once

#include "platform/VersionInfo.h"

namespace lx {

// The program's version, read once for the whole program.
const platform::TVersionInfo& AppVersionInfo();

}  // namespace lx
