#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/Error.h"

namespace lx {

// A path, or a library's name without its system-specific prefix and extension.
using TPathFileName = std::string;

// Binds a library's entry points after it loaded; false rejects the library.
using TlxFixupProc = bool (*)(std::uint64_t handle);
// Forgets the bound entry points before the library is released.
using TlxUnfixProc = void (*)();
// False skips the library at this index.
using TlxCanLoadProc = bool (*)(int index);
// True tolerates a failed load of the library at this index.
using TlxCanFailProc = bool (*)(int index);

// One library of a set. Every procedure may be null.
struct TlxLibItem {
  TPathFileName Name;  // "sqlite3"; may carry folder parts in front
  TlxFixupProc Fixup = nullptr;
  TlxUnfixProc Unfix = nullptr;
  TlxCanLoadProc CanLoad = nullptr;
  TlxCanFailProc CanFail = nullptr;
};

class LibraryLoadException : public Error {
 public:
  using Error::Error;
};

// Loads a set of libraries described by a table, binds them, and releases the whole set again
// when it cannot be used. Keeps no state: the caller owns the handles, one per library (0 = not
// loaded), and must not load or unload one set from two threads at once.
class TlxLibLoader {
 public:
  TlxLibLoader() = delete;

  // True when every library that was neither skipped nor tolerated loaded and was bound.
  // `errors` gets one line (CR LF + the full path tried) per library that failed; after a false
  // result every handle is 0 and every Unfix has run. `handles` must be at least as long as
  // `libraries` (std::invalid_argument otherwise).
  static bool Load(const TPathFileName& libraryPath, std::span<std::uint64_t> handles,
                   std::span<const TlxLibItem> libraries, std::string& errors);
  // Runs every Unfix, then releases every loaded handle and zeroes it.
  static void Unload(std::span<std::uint64_t> handles, std::span<const TlxLibItem> libraries);
  // `stub` := the address of the entry point `name`; true when there is one.
  static bool FixupStub(std::uint64_t handle, const std::string& name, void*& stub);
  // Raises LibraryLoadException with "\r\nUnable to load library(s). " + errors.
  [[noreturn]] static void RaiseException(const std::string& errors);

  // Where a library is looked for: an empty `libraryPath` means the program's folder, an
  // absolute one is used as it is, a relative one lies below the program's folder.
  static std::string LibraryFile(const TPathFileName& libraryPath, const TPathFileName& name);
};

}  // namespace lx
