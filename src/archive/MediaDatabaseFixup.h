#pragma once

#include <array>
#include <string>

#include "archive/MediaNameRepair.h"

namespace lx {

struct TlxMediaColumn {
  const char* table;
  const char* column;
};

// The host's file-name columns, in the order they are patched.
inline constexpr std::array<TlxMediaColumn, 12> kMediaColumns = {{
    {"media", "filename"},
    {"media", "alias_filename"},
    {"media", "source_filename"},
    {"file_item", "filename"},
    {"file_item", "alias_filename"},
    {"file_item", "source_filename"},
    {"file", "filename"},
    {"file", "shared_filename"},
    {"resource_image", "original_filename"},
    {"resource_video", "original_filename"},
    {"resource_audio", "original_filename"},
    {"resource_powerpoint", "original_filename"},
}};

// Makes the media databases below `dataFolder` (every "*.db" file, in any case, in all
// subfolders) follow the renames of an import: the file-name columns of the host's media tables
// get each renamed file name replaced by its new name, then the characters : * ? " | replaced by
// "-" in every value. False only when SQLite cannot be loaded (nothing is touched then); errors
// of single statements (a missing table, a locked or damaged file) are passed over.
bool FixupMediaDatabases(const std::string& dataFolder, const TlxRenameMap& renames);

}  // namespace lx
