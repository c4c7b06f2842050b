#pragma once

#include "Verb.h"

namespace lx::cli {

// `lyprofile verify ARCHIVE`: reads every member and checks its CRC-32; status 0 only when all
// match.
VerbAction AddVerifyCommand(CLI::App& app);

}  // namespace lx::cli
