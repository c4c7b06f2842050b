#pragma once

#include "Verb.h"

namespace lx::cli {

// `lyprofile list [--sizes] [--json] [--scan DIR [--depth N]]`: the profiles of this host (or of
// a folder tree), one a line or as a JSON array.
VerbAction AddListCommand(CLI::App& app);

}  // namespace lx::cli
