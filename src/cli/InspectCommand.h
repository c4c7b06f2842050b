#pragma once

#include "Verb.h"

namespace lx::cli {

// `lyprofile inspect ARCHIVE [--json]`: the profiles an archive's manifest lists, as the import
// list shows them.
VerbAction AddInspectCommand(CLI::App& app);

}  // namespace lx::cli
