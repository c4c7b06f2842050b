#pragma once

#include "Verb.h"

namespace lx::cli {

// `lyprofile import ARCHIVE [--target 7|8] [--all | --index N... | NAME...]`: installs profiles
// of an archive into an installed Lyrimo 7 or 8 (the highest by default), once the import checks
// pass, and prints where each one went. Ctrl-C cancels (status 130).
VerbAction AddImportCommand(CLI::App& app);

}  // namespace lx::cli
