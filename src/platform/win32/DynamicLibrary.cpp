#include "platform/DynamicLibrary.h"

#include <windows.h>

#include <cstring>

#include "Utf16.h"

namespace lx::platform {

std::string LibraryFileName(const std::string& name) {
  return name + ".dll";
}

std::string SystemLibraryName(const std::string&, int) {
  return {};
}

LibraryHandle LoadLibraryFile(const std::string& path) {
  if (path.empty()) return 0;
  // A damaged or foreign file must not bring up the system's error box on a worker thread.
  DWORD oldMode = 0;
  ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
  HMODULE module = ::LoadLibraryW(win32::Widen(path).c_str());
  ::SetThreadErrorMode(oldMode, nullptr);
  return reinterpret_cast<LibraryHandle>(module);
}

void* LibrarySymbol(LibraryHandle library, const std::string& symbol) {
  if (library == 0) return nullptr;
  // Entry point names are ASCII, which every ANSI code page spells alike.
  FARPROC address = ::GetProcAddress(reinterpret_cast<HMODULE>(library), symbol.c_str());
  void* result = nullptr;
  static_assert(sizeof(result) == sizeof(address));
  std::memcpy(&result, &address, sizeof(result));
  return result;
}

std::string LibraryFilePath(LibraryHandle library) {
  if (library == 0) return {};
  std::wstring path = win32::FillBuffer([library](wchar_t* buffer, DWORD capacity) {
    DWORD length = ::GetModuleFileNameW(reinterpret_cast<HMODULE>(library), buffer, capacity);
    // A full buffer means the name was cut: ask for more room.
    return length == capacity ? capacity * 2 : length;
  });
  return win32::Narrow(path);
}

void FreeLibraryHandle(LibraryHandle library) {
  if (library != 0) ::FreeLibrary(reinterpret_cast<HMODULE>(library));
}

}  // namespace lx::platform
