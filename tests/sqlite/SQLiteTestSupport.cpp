/*
 * Finds the SQLite library file for the tests and copies it to where the loader will look.
 */
#include "SQLiteTestSupport.h"

#include "TempFolder.h"
#include "platform/DynamicLibrary.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "sqlite/LibLoader.h"

namespace lx::test {

std::string RealSQLiteLibrary() {
  static const std::string kPath = [] {
    std::string beside = TlxLibLoader::LibraryFile("", "sqlite3");
    std::string system = platform::SystemLibraryName("sqlite3", 0);
    // Without a system name the copy beside the program is used.
    if (system.empty()) return beside;
    platform::LibraryHandle handle = platform::LoadLibraryFile(system);
    // The path has to be asked for while the library is still loaded.
    std::string found = platform::LibraryFilePath(handle);
    platform::FreeLibraryHandle(handle);
    return found;
  }();
  return kPath;
}

void PlaceSQLiteLibrary(const std::string& folder) {
  WriteFile(TlxLibLoader::LibraryFile(folder, "sqlite3"),
            platform::ReadWholeFile(RealSQLiteLibrary()));
}

}  // namespace lx::test
