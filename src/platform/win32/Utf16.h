#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The Win32 calls speak UTF-16; everything above this folder speaks UTF-8.
namespace lx::platform::win32 {

inline std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  int length =
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
  return wide;
}

inline std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  int length = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                     nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), utf8.data(),
                        length, nullptr, nullptr);
  return utf8;
}

// A zero-terminated wide string filled by a call that reports the length it needs, such as
// GetTempPathW: `call(buffer, capacity)` returns the characters written, the capacity needed
// when the buffer is too small, or 0 on failure.
template <typename Call>
std::wstring FillBuffer(Call call, DWORD initial = MAX_PATH + 1) {
  std::wstring buffer(initial, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD length = call(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.assign(length + 1, L'\0');
  }
  return {};
}

}  // namespace lx::platform::win32
