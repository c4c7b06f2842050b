#pragma once

#include <string>
#include <vector>

#include "transfer/RunOutcome.h"

namespace lx {

// What a run did, beyond how it ended: for an import, each profile installed with the name it
// got, whether none was, and the profile it stopped in; for an export, the archive's size; for
// both, what the clean-up could not remove. A partial import must not read as "nothing
// happened", so the lines are made for every outcome.
std::vector<std::string> RunSummaryLines(const TlxRunOutcome& outcome);

// The outcome's text, then its summary lines below an empty line ("\r\n" line breaks). The text
// is unchanged and comes first.
std::string RunReport(const TlxRunOutcome& outcome);

// The name an imported profile got: its data folder's name, numbered when the name was taken.
std::string InstalledName(const TlxImportedProfile& profile);

}  // namespace lx
