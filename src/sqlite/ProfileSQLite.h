#pragma once

#include <string>
#include <vector>

namespace lx {

// The SQLite library of the host, loaded once per run and never linked, and single statements on
// database files. Not locked: one import at a time uses it.
class TProfileSQLite {
 public:
  TProfileSQLite() = delete;

  // Loads and binds the library on the first call; every later call only reports that outcome
  // until Unload. True when SQLite can be used.
  static bool TryLoad();
  static bool IsLoaded();
  // Releases the library and allows a new attempt.
  static void Unload();
  // Opens `dbPath` (SQLite creates a missing file), runs `sql`, closes the database. Raises
  // lx::Error: "SQLite not loaded", "Failed to open database "<path>": error <code>", or
  // "SQL error on "<path>": <SQLite's message>".
  static void ExecSQL(const std::string& dbPath, const std::string& sql);

  // The full path of the library file in use; "" when none is loaded.
  static std::string LoadedLibrary();

  // Where TryLoad looks, in order of preference: folders that may hold the library file, then
  // the system's shared copy by the name its loader knows ("" for none).
  struct Search {
    std::vector<std::string> folders;
    std::string systemLibrary;
  };
  static Search DefaultSearch();
  // Tests replace where TryLoad looks; ResetSearch returns to DefaultSearch.
  static void SetSearch(Search search);
  static void ResetSearch();
};

}  // namespace lx
