/*
 * Wraps dlopen and its companions behind an integer handle, where 0 means no library. A failed
 * load gives 0, which the other calls accept, so a load's result may be passed on unchecked.
 */
#include "platform/DynamicLibrary.h"

#include "platform/PathParts.h"

#include <dlfcn.h>
#include <link.h>

namespace lx::platform {

std::string LibraryFileName(const std::string& name) {
  // The prefix goes on the last part only: "plugins/codec" gives "plugins/libcodec.so".
  return ParentFolder(name) + "lib" + LastPart(name) + ".so";
}

std::string SystemLibraryName(const std::string& name, int interfaceVersion) {
  return "lib" + name + ".so." + std::to_string(interfaceVersion);
}

LibraryHandle LoadLibraryFile(const std::string& path) {
  if (path.empty()) return 0;
  // RTLD_LOCAL: the library's symbols are reached only through LibrarySymbol, never by accident.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  return reinterpret_cast<LibraryHandle>(module);
}

void* LibrarySymbol(LibraryHandle library, const std::string& symbol) {
  if (library == 0) return nullptr;
  return ::dlsym(reinterpret_cast<void*>(library), symbol.c_str());
}

std::string LibraryFilePath(LibraryHandle library) {
  if (library == 0) return {};
  link_map* map = nullptr;
  if (::dlinfo(reinterpret_cast<void*>(library), RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
      map->l_name == nullptr) {
    return {};
  }
  // The loader owns the link map and its name; the returned string is a copy that stays valid
  // after the library is freed.
  return map->l_name;
}

void FreeLibraryHandle(LibraryHandle library) {
  if (library != 0) ::dlclose(reinterpret_cast<void*>(library));
}

}  // namespace lx::platform
