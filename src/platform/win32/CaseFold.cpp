#include <windows.h>

#include "Utf16.h"
#include "platform/Utf8.h"

namespace lx::platform {

namespace {

// Length of the well-formed UTF-8 character at `at`, or 0 when the bytes there are not one.
std::size_t WellFormedLength(std::string_view text, std::size_t at) {
  const Utf8Char c = DecodeUtf8At(text, at);
  return c.valid ? c.length : 0;
}

bool IsSurrogate(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

// The upper-case mapping of the file system (LCMAP_UPPERCASE without linguistic casing), which
// is the one CompareStringOrdinal uses when it ignores case.
std::string SystemUpperCase(std::string_view utf8) {
  const std::wstring wide = win32::Widen(utf8);
  const int length = static_cast<int>(wide.size());
  std::wstring upper(wide.size(), L'\0');
  // The mapping is one unit for one; anything else would not be a key of the same name.
  if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), length, upper.data(),
                      length, nullptr, nullptr, 0) != length) {
    return FoldCaseByTable(utf8);  // nothing better is left to ask
  }
  // The file system's case table covers single UTF-16 units only: a character outside the
  // 16-bit plane (Deseret, Adlam) names a different file in each case, whatever the linguistic
  // mapping says.
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (IsSurrogate(wide[i])) upper[i] = wide[i];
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
