#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "archive/ImportRenames.h"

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

// What a fix-up achieved.
struct TlxFixupResult {
  // False when some database was, or may have been, left without its changes: SQLite could not
  // be loaded, a folder could not be searched, or a database could not be opened or written
  // (locked, read-only, damaged).
  bool complete = true;
  // The failures behind an incomplete fix-up, one text each, naming the folder or database.
  // Empty when SQLite could not be loaded: nothing was tried then.
  std::vector<std::string> failures;
};

// How each database is patched; both leave the same contents and report the same failures.
enum class TlxFixupPass {
  // One transaction per database and one statement per column that applies every rename to each
  // value; a column whose statement fails gets the statements of PerName instead.
  OnePass,
  // One statement per rename and column, each its own transaction.
  PerName,
};

// Makes the media databases below `dataFolder` (every "*.db" file, in any case, in all
// subfolders) follow the files of that folder that an import unpacked under another path
// (`moved`, paths below the folder), in the file-name columns of the host's media tables. A value
// changes only where it names such a file: it is the file's old path, or ends in a folder
// delimiter ("\" or "/") followed by it, with either delimiter; or it is the file's old name
// alone, unless that name is in `sharedNames` (other files of the profile bear it too, so the
// value cannot tell which it meant) or is the path of a file at the top of the folder. A value
// that names another file of the folder (its path ends in the moved file's path) stays. Names
// are compared exactly, case included; what goes before the path (a drive, a UNC prefix) and
// every other value stay as they were, and no value is renamed twice.
// A database lacking one of the tables or columns only goes without those changes; a "*.db" file
// that is no SQLite database at all (Windows' "Thumbs.db") is passed over.
TlxFixupResult FixupMediaDatabases(const std::string& dataFolder,
                                   const std::vector<TlxPathRename>& moved,
                                   const std::set<std::string>& sharedNames = {},
                                   TlxFixupPass pass = TlxFixupPass::OnePass);

}  // namespace lx
