/*
 * Finds the system's well-known folders and the program's own location, and converts paths between
 * their short, long and extended-length forms. The Win32 calls fill UTF-16 buffers, mostly through
 * FillBuffer, and the results are narrowed to UTF-8 for callers. The folder and program lookups
 * report failure as an empty string, except ProgramFolder, which falls back to the current folder;
 * the path conversions fall back to the path they were given.
 */
#include "platform/Paths.h"

#include <shlobj.h>
#include <windows.h>

#include "Utf16.h"
#include "WidePath.h"

namespace lx::platform {

namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Any result but S_OK gives an empty string.
std::string ShellFolder(int csidl) {
  wchar_t buffer[MAX_PATH + 1] = {};
  if (::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK) return {};
  return win32::Narrow(buffer);
}

}  // namespace

namespace win32 {

std::wstring WideLongPath(const std::string& path) {
  std::wstring wide = Widen(path);
  if (wide.empty()) return wide;
  // Already extended-length ("\\?\") or a device path ("\\.\"): the system takes it as it is.
  if (StartsWith(wide, kLongPrefix) || StartsWith(wide, L"\\\\.\\")) {
    return wide;
  }
  // The "\\?\" prefix switches off the system's own path parsing, so relative parts, "." and ".."
  // and forward slashes must be resolved before it is added.
  std::wstring full = FillBuffer([&](wchar_t* buffer, DWORD size) {
    return ::GetFullPathNameW(wide.c_str(), size, buffer, nullptr);
  });
  if (full.empty()) return wide;
  // A network path swaps its two leading backslashes for the UNC prefix: "\\srv\share\a" becomes
  // "\\?\UNC\srv\share\a".
  if (StartsWith(full, L"\\\\")) return std::wstring(kLongUncPrefix) + full.substr(2);
  return std::wstring(kLongPrefix) + full;
}

std::size_t LongPathRootLength(std::wstring_view longPath) {
  // Tested first, because a UNC path also starts with the shorter prefix. In "\\?\UNC\srv\share\x"
  // the server ends at index 11 and the share at 17, so the root is 18 long.
  if (StartsWith(longPath, kLongUncPrefix)) {
    // \\?\UNC\server\share\ : the root ends after the share's name.
    auto server = longPath.find(L'\\', kLongUncPrefix.size());
    if (server == std::wstring_view::npos) return longPath.size();
    auto share = longPath.find(L'\\', server + 1);
    return share == std::wstring_view::npos ? longPath.size() : share + 1;
  }
  if (StartsWith(longPath, kLongPrefix)) {
    // In "\\?\C:\dir" the search starts at 4 and finds the backslash at 6, so the root is 7 long.
    auto root = longPath.find(L'\\', kLongPrefix.size());
    return root == std::wstring_view::npos ? longPath.size() : root + 1;
  }
  return 0;
}

}  // namespace win32

bool IsPathDelim(char c) {
  return c == '\\' || c == '/';
}

std::string CommonAppDataFolder() {
  return ShellFolder(CSIDL_COMMON_APPDATA);
}

std::string CommonDocumentsFolder() {
  return ShellFolder(CSIDL_COMMON_DOCUMENTS);
}

std::string TempFolder() {
  std::string folder = win32::Narrow(
      win32::FillBuffer([](wchar_t* buffer, DWORD size) { return ::GetTempPathW(size, buffer); }));
  if (!folder.empty() && !IsPathDelim(folder.back())) folder += kPathDelim;
  return folder;
}

std::string ProgramPath() {
  std::wstring buffer(MAX_PATH + 1, L'\0');
  for (;;) {
    DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A length equal to the buffer size means the path was cut off, so only a smaller one is
    // accepted. The buffer doubles from 261 and the last try is made with 33408 characters.
    if (length < buffer.size()) {
      buffer.resize(length);
      return win32::Narrow(buffer);
    }
    // Truncated: the call does not say how much it needs.
    if (buffer.size() >= 32768) return {};
    buffer.assign(buffer.size() * 2, L'\0');
  }
}

std::string ProgramFolder() {
  std::string path = ProgramPath();
  if (path.empty()) return std::string(".") + kPathDelim;
  // Keeps the last delimiter, so a file name can be appended directly.
  return path.substr(0, path.find_last_of("\\/") + 1);
}

std::string LongPath(const std::string& path) {
  return win32::Narrow(win32::WideLongPath(path));
}

std::string LongPathName(const std::string& path) {
  std::wstring wide = win32::Widen(path);
  if (wide.empty()) return path;
  std::wstring expanded = win32::FillBuffer(
      [&](wchar_t* buffer, DWORD size) { return ::GetLongPathNameW(wide.c_str(), buffer, size); });
  // The call fails for a path that does not exist, which then comes back unchanged.
  return expanded.empty() ? path : win32::Narrow(expanded);
}

}  // namespace lx::platform
