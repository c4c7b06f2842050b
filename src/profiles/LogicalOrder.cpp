#include "profiles/LogicalOrder.h"

#include "platform/Shell.h"
#include "platform/Utf8.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace lx {

namespace {

// Base letters of U+0100..U+017F (Latin Extended-A), one per code point.
constexpr std::string_view kLatinExtendedABase =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkklllllllllln"
    "nnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";

// Base letters of U+00E0..U+00FF; '*' marks code points that are not a plain Latin letter.
constexpr std::string_view kLatin1Base = "aaaaaaaceeeeiiiidnooooo*ouuuuy*y";

// The code point at `pos` (moving past it); a byte that starts no well-formed UTF-8 stands for
// itself.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  const platform::Utf8Char c = platform::DecodeUtf8At(text, pos);
  pos += c.length;
  return c.codePoint;
}

char32_t FoldCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c < 0x80) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F) {
    bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (oddUpper) return (c & 1) ? c + 1 : c;
    return (c & 1) ? c : c + 1;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}

// Sort weight of one character other than a digit: its class first (characters the shell's
// collation ignores, then other punctuation and symbols, then letters), then its base letter,
// then the character itself.
std::tuple<int, char32_t, char32_t> Weight(char32_t c) {
  if (c == '-' || c == '\'' || c == 0xAD) return {0, c, c};
  char32_t folded = FoldCase(c);
  if (folded >= 'a' && folded <= 'z') return {2, folded, folded};
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return {1, c, c};
  if (folded == 0xDF) return {2, U's', folded};
  if (folded >= 0xE0 && folded <= 0xFF) {
    char base = kLatin1Base[folded - 0xE0];
    return {2, base == '*' ? folded : static_cast<char32_t>(base), folded};
  }
  if (folded >= 0x100 && folded <= 0x17F) {
    return {2, static_cast<char32_t>(kLatinExtendedABase[folded - 0x100]), folded};
  }
  return {2, folded, folded};
}

// Compares the digit runs at `ia` and `ib` by value and moves both past their run.
int CompareNumbers(std::string_view a, std::size_t& ia, std::string_view b, std::size_t& ib) {
  auto run = [](std::string_view text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == '0') ++pos;  // leading zeros add no value
    std::size_t start = pos;
    while (pos < text.size() && IsDigit(static_cast<unsigned char>(text[pos]))) ++pos;
    return text.substr(start, pos - start);
  };
  std::string_view da = run(a, ia);
  std::string_view db = run(b, ib);
  if (da.size() != db.size()) return da.size() < db.size() ? -1 : 1;
  int c = da.compare(db);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// For names the shell holds equal: their bytes decide, so that the order is total.
int ByBytes(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

int CompareLogical(std::string_view a, std::string_view b) {
  if (auto shell = platform::SystemCompareLogical(std::string(a), std::string(b))) {
    if (*shell != 0) return *shell < 0 ? -1 : 1;
    return ByBytes(a, b);
  }
  return PortableCompareLogical(a, b);
}

int PortableCompareLogical(std::string_view a, std::string_view b) {
  std::size_t ia = 0;
  std::size_t ib = 0;
  while (ia < a.size()) {
    if (ib >= b.size()) return 1;
    bool digitA = IsDigit(static_cast<unsigned char>(a[ia]));
    bool digitB = IsDigit(static_cast<unsigned char>(b[ib]));
    if (digitA && digitB) {
      if (int c = CompareNumbers(a, ia, b, ib); c != 0) return c;
      continue;
    }
    if (digitA) return -1;
    if (digitB) return 1;
    auto wa = Weight(NextCodePoint(a, ia));
    auto wb = Weight(NextCodePoint(b, ib));
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  if (ib < b.size()) return -1;
  return ByBytes(a, b);
}

}  // namespace lx
