#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lx::platform {

// `c` appended to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// U+FFFD, which stands in for bytes that are no UTF-8.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character read leniently from UTF-8: a byte that starts no well-formed sequence is read
// alone, with `valid` false and its own value as the code point. Well-formed means the shortest
// form of a code point up to U+10FFFF that is no surrogate, with all its continuation bytes;
// anything else (an overlong form, an encoded surrogate, a stray continuation byte, a sequence cut
// short) counts as single bytes.
struct Utf8Char {
  char32_t codePoint = 0;
  std::size_t length = 1;
  bool valid = false;
};
Utf8Char DecodeUtf8At(std::string_view text, std::size_t at);

// Calls `onChar(Utf8Char, bytes)` for each character of `text` in turn, read as DecodeUtf8At
// reads it, with the bytes it was read from.
template <typename OnChar>
void ForEachUtf8Char(std::string_view text, OnChar onChar) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8At(text, i);
    onChar(c, text.substr(i, c.length));
    i += c.length;
  }
}

// The code points of `text`, read as DecodeUtf8At does.
std::vector<char32_t> DecodeUtf8(std::string_view text);

// Whether `text` is well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// `text` with each byte that DecodeUtf8At reads as invalid replaced by U+FFFD; well-formed
// characters are kept byte for byte.
std::string WithInvalidUtf8Replaced(std::string_view text);

// Letters folded to upper case as Windows compares names, by a table of our own: ASCII,
// Latin-1, Latin Extended-A, Greek (final sigma included) and Cyrillic, the scripts profile and
// media names are written in; other characters stay as they are.
char32_t FoldCase(char32_t c);
// The same table applied to UTF-8 text; bytes that are not UTF-8 are kept as they are.
std::string FoldCaseByTable(std::string_view text);

// The key under which two file names are one file for Windows: equal keys exactly when the
// system's ordinal comparison that ignores case holds the names equal. On Windows the system's
// own upper-case mapping (every script it knows); elsewhere FoldCaseByTable. Bytes that are not
// UTF-8 are kept as they are.
std::string FoldCase(std::string_view text);

// Comparisons of names that only ASCII letters may spell differently ("Profile", ".lnk").
char AsciiLower(char c);
std::string LowerAscii(std::string text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace lx::platform
