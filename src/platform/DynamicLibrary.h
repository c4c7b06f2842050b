#pragma once

#include <cstdint>
#include <string>

// Loading shared libraries at run time: DLLs on Windows, shared objects elsewhere.
namespace lx::platform {

// A loaded module; 0 stands for none.
using LibraryHandle = std::uint64_t;

// The file name the system gives the library `name`, which may carry folder parts in front:
// "sqlite3" is "sqlite3.dll" on Windows and "libsqlite3.so" here ("lib" goes before the last part).
std::string LibraryFileName(const std::string& name);

// The name under which the system's own copy of the library `name` with the given interface
// version is found by the system's loader ("libsqlite3.so.0"); "" where the system keeps no
// shared copies of such libraries (Windows).
std::string SystemLibraryName(const std::string& name, int interfaceVersion);

// Loads the library at `path` and returns its handle, or 0 when it cannot be loaded. A path
// without a folder part is looked up on the system's search path; give a full path to avoid that.
LibraryHandle LoadLibraryFile(const std::string& path);

// The address of the entry point `symbol` of a loaded library, or nullptr when it has none.
void* LibrarySymbol(LibraryHandle library, const std::string& symbol);

// The full path of the file a loaded library came from; "" when the system cannot tell.
std::string LibraryFilePath(LibraryHandle library);

// Releases a library that LoadLibraryFile loaded; 0 is ignored.
void FreeLibraryHandle(LibraryHandle library);

}  // namespace lx::platform
