#pragma once

// For the Windows-only tests that call the system themselves (to set up or to read back what the
// platform layer cannot show): their paths and names as the system's UTF-16.
#include <windows.h>

#include <string>

namespace lx::test {

// `utf8` as UTF-16 (bytes that are no UTF-8 become U+FFFD, as the system converts them).
inline std::wstring Wide(const std::string& utf8) {
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
  return wide;
}

}  // namespace lx::test
