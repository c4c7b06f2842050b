#pragma once

#include "Verb.h"

namespace lx::cli {

// `lyprofile export --out FILE [--no-media] [--all | NAME...] [--from VERSION]`: writes the
// chosen profiles into one archive, once the export checks pass (host not running, room on the
// drives). Ctrl-C cancels (status 130), and the archive engine removes what it had written.
VerbAction AddExportCommand(CLI::App& app);

}  // namespace lx::cli
