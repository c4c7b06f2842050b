#include "platform/Text.h"

#include <windows.h>

#include "Utf16.h"

namespace lx::platform {

std::string AnsiToUtf8(std::string_view ansi) {
  if (ansi.empty()) return {};
  int length =
      ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), length);
  return win32::Narrow(wide);
}

std::string Utf8ToAnsi(std::string_view utf8) {
  std::wstring wide = win32::Widen(utf8);
  if (wide.empty()) return {};
  // No best fit: a character the code page lacks becomes "?", not a look-alike letter. A UTF-8
  // code page takes neither the flag nor a default character.
  bool utf8CodePage = ::GetACP() == CP_UTF8;
  DWORD flags = utf8CodePage ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* fallback = utf8CodePage ? nullptr : "?";
  int length = ::WideCharToMultiByte(CP_ACP, flags, wide.data(), static_cast<int>(wide.size()),
                                     nullptr, 0, fallback, nullptr);
  std::string ansi(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_ACP, flags, wide.data(), static_cast<int>(wide.size()), ansi.data(),
                        length, fallback, nullptr);
  return ansi;
}

std::string UserDecimalSeparator() {
  wchar_t separator[8] = {};
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1) return ".";
  return win32::Narrow(separator);
}

}  // namespace lx::platform
