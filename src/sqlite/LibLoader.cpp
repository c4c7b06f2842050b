/*
 * Loads a table of libraries as a unit: either the whole set is usable or it is released again.
 * Load walks the table in order, asks each entry's optional procedures whether to skip it or
 * tolerate its failure, and stores handles by table index. Unload serves both the caller and
 * Load's own failure paths.
 */
#include "sqlite/LibLoader.h"

#include <stdexcept>

#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"

namespace lx {

namespace {

bool IsAbsolute(const std::string& path) {
  if (path.empty()) return false;
  // A leading delimiter is enough on every platform. A drive letter counts only where the
  // delimiter is a backslash; elsewhere "c:" begins an ordinary relative name.
  if (platform::IsPathDelim(path[0])) return true;
  if (platform::kPathDelim != '\\') return false;
  char drive = path[0];
  return path.size() >= 2 && path[1] == ':' &&
         ((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'));
}

std::string WithTrailingDelim(std::string path) {
  if (path.empty() || !platform::IsPathDelim(path.back())) path += platform::kPathDelim;
  return path;
}

}  // namespace

std::string TlxLibLoader::LibraryFile(const TPathFileName& libraryPath, const TPathFileName& name) {
  std::string fileName = platform::LibraryFileName(name);
  if (libraryPath.empty()) return platform::ProgramFolder() + fileName;
  if (IsAbsolute(libraryPath)) return WithTrailingDelim(libraryPath) + fileName;
  return platform::ProgramFolder() + WithTrailingDelim(libraryPath) + fileName;
}

bool TlxLibLoader::Load(const TPathFileName& libraryPath, std::span<std::uint64_t> handles,
                        std::span<const TlxLibItem> libraries, std::string& errors) {
  if (handles.size() < libraries.size()) {
    throw std::invalid_argument("fewer library handles than libraries");
  }
  errors.clear();
  bool failed = false;
  for (std::size_t i = 0; i < libraries.size(); ++i) {
    const TlxLibItem& library = libraries[i];
    const int index = static_cast<int>(i);
    handles[i] = 0;
    if (library.CanLoad != nullptr && !library.CanLoad(index)) continue;

    std::string path;
    platform::LibraryHandle handle = 0;
    try {
      path = LibraryFile(libraryPath, library.Name);
      handle = platform::LoadLibraryFile(path);
    } catch (const std::exception&) {
      // An exception counts as a failed load, so CanFail can tolerate it like a zero handle.
      handle = 0;
    }
    if (handle == 0) {
      if (library.CanFail != nullptr && library.CanFail(index)) continue;
      // The loop goes on after a failure so that errors names every library that could not be
      // loaded.
      failed = true;
      errors += "\r\n" + path;
      continue;
    }

    handles[i] = handle;
    // Once a library has failed the set will be released anyway, so later ones are no longer
    // bound. A rejection by Fixup ends the load at once and adds nothing to errors.
    if (!failed && library.Fixup != nullptr && !library.Fixup(handle)) {
      Unload(handles, libraries);
      return false;
    }
  }
  if (failed) {
    Unload(handles, libraries);
    return false;
  }
  return true;
}

void TlxLibLoader::Unload(std::span<std::uint64_t> handles, std::span<const TlxLibItem> libraries) {
  // Unfix runs for each entry, loaded or not, so it must cope with a library that was never bound.
  // All of them run before the first handle is freed.
  for (const TlxLibItem& library : libraries) {
    if (library.Unfix != nullptr) library.Unfix();
  }
  for (std::uint64_t& handle : handles) {
    if (handle != 0) {
      platform::FreeLibraryHandle(handle);
      handle = 0;
    }
  }
}

bool TlxLibLoader::FixupStub(std::uint64_t handle, const std::string& name, void*& stub) {
  stub = platform::LibrarySymbol(handle, name);
  return stub != nullptr;
}

void TlxLibLoader::RaiseException(const std::string& errors) {
  throw LibraryLoadException("\r\nUnable to load library(s). " + errors);
}

}  // namespace lx
