#include <windows.h>

#include "Utf16.h"
#include "platform/Utf8.h"

namespace lx::platform {

namespace {

// Length of the well-formed UTF-8 character at `at`, or 0 when the bytes there are not one.
std::size_t WellFormedLength(std::string_view text, std::size_t at) {
  const Utf8Char c = DecodeUtf8At(text, at);
  return c.valid && IsValidUtf8(text.substr(at, c.length)) ? c.length : 0;
}

// The upper-case mapping of the file system (LCMAP_UPPERCASE without linguistic casing), which
// is the one CompareStringOrdinal uses when it ignores case.
std::string SystemUpperCase(std::string_view utf8) {
  std::wstring wide = win32::Widen(utf8);
  const int length = static_cast<int>(wide.size());
  const int needed = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), length,
                                     nullptr, 0, nullptr, nullptr, 0);
  if (needed <= 0) return FoldCaseByTable(utf8);  // nothing better is left to ask
  std::wstring upper(static_cast<std::size_t>(needed), L'\0');
  if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), length, upper.data(),
                      needed, nullptr, nullptr, 0) != needed) {
    return FoldCaseByTable(utf8);
  }
  return win32::Narrow(upper);
}

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // A run of well-formed UTF-8 goes to the system in one call; a byte outside it stays as
    // it is, as UTF-16 could not carry it back.
    std::size_t end = i;
    while (end < text.size()) {
      const std::size_t length = WellFormedLength(text, end);
      if (length == 0) break;
      end += length;
    }
    if (end == i) {
      out += text[i++];
      continue;
    }
    out += SystemUpperCase(text.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace lx::platform
