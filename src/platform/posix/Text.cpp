/*
 * Converts text between Windows-1252 and UTF-8 and looks up the user's decimal separator. Both
 * directions share one table for bytes 0x80 to 0x9F; the other bytes equal their code points.
 */
#include "platform/Text.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cstdint>

#include "platform/Utf8.h"

namespace lx::platform {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five bytes it leaves undefined map to the C1 controls,
// as the Windows conversion does.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ToAnsi(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  // The index is the offset from 0x80: U+20AC at index 0 becomes byte 0x80, U+2122 at index 25
  // becomes 0x99.
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char c : ansi) {
    auto b = static_cast<unsigned char>(c);
    AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char32_t{b});
  }
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  ForEachUtf8Char(utf8, [&](const Utf8Char& c, std::string_view) {
    // Lossy: an invalid sequence and a character outside the code page both become '?'.
    out += c.valid ? ToAnsi(c.codePoint) : '?';
  });
  return out;
}

std::string UserDecimalSeparator() {
  // A separate locale object leaves the process-wide locale untouched.
  locale_t user = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return ".";
  std::string separator = ::nl_langinfo_l(RADIXCHAR, user);
  ::freelocale(user);
  return separator.empty() ? "." : separator;
}

}  // namespace lx::platform
