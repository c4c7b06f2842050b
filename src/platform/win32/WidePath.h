#pragma once

#include <string>
#include <string_view>

namespace lx::platform::win32 {

// The extended-length form of `path` ("\\?\C:\..." or "\\?\UNC\server\share\..."), as the wide
// string the Win32 calls take; `path` as it is when the system cannot make it absolute.
std::wstring WideLongPath(const std::string& path);

// The length of the root ("\\?\C:\" or "\\?\UNC\server\share\") of an extended-length path,
// 0 when there is none.
std::size_t LongPathRootLength(std::wstring_view longPath);

}  // namespace lx::platform::win32
