#pragma once

#include <string>

#include "archive/MediaNameRepair.h"

namespace lx {

// Makes the media databases below `dataFolder` (every "*.db" file, in any case, in all
// subfolders) follow the renames of an import: the file-name columns of the host's media tables
// get each renamed file name replaced by its new name, then the characters : * ? " | replaced by
// "-" in every value. False only when SQLite cannot be loaded (nothing is touched then); errors
// of single statements (a missing table, a locked or damaged file) are passed over.
bool FixupMediaDatabases(const std::string& dataFolder, const TlxRenameMap& renames);

}  // namespace lx
