// UTF-8 and case helpers shared by the engine and the POSIX backend; plain C++, no system calls.
#include "platform/Utf8.h"

namespace lx::platform {

// Picks the shortest form for the value: U+20AC lies below 0x10000 and becomes E2 82 AC.
// Surrogates and values past U+10FFFF are not checked for, so keeping them out is up to the
// caller.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

Utf8Char DecodeUtf8At(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // 0x80 to 0xBF can only continue a sequence, 0xC0 and 0xC1 could only begin overlong forms, and
  // 0xF5 upward would pass U+10FFFF; these get length 0.
  const std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
  // A malformed sequence gives up just its first byte, so a good character right after a broken
  // one is not swallowed.
  const Utf8Char alone{lead, 1, false};
  if (length == 0 || at + length > text.size()) return alone;
  if (length == 1) return {lead, 1, true};
  // Keeps the payload bits of the lead byte: for length 3 the mask is 0x0F, so E2 leaves 2.
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return alone;
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms would give one character two spellings; surrogates and values past U+10FFFF
  // are no characters at all.
  const char32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (c < shortest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return alone;
  return {c, length, true};
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  ForEachUtf8Char(text, [&](const Utf8Char& c, std::string_view) { out.push_back(c.codePoint); });
  return out;
}

bool IsValidUtf8(std::string_view text) {
  bool valid = true;
  ForEachUtf8Char(text, [&](const Utf8Char& c, std::string_view) { valid = valid && c.valid; });
  return valid;
}

std::string WithInvalidUtf8Replaced(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachUtf8Char(text, [&](const Utf8Char& c, std::string_view bytes) {
    if (c.valid) {
      out += bytes;
    } else {
      AppendUtf8(out, kReplacementCharacter);
    }
  });
  return out;
}

// Folds towards capitals, one code point to one; characters outside the ranges below, such as
// U+00DF, come back unchanged.
char32_t FoldCase(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0x80) return c;
  // 0xF7 is the division sign, which would otherwise turn into the multiplication sign 0xD7.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Pairs of capital and small letter, the capital first, in two runs of the block.
    const bool evenRun = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // U+0101 goes to U+0100 here, and U+013A to U+0139 in the odd run. Dotless i, U+0131, is left
    // out because U+0130 is not its capital.
    if (evenRun && (c & 1) == 1 && c != 0x131) return c - 1;
    if (oddRun && (c & 1) == 0) return c - 1;
    return c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  // Shares its capital with U+03C3, so both sigmas fold alike; subtracting 0x20 would give the
  // unassigned U+03A2.
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

std::string FoldCaseByTable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachUtf8Char(text, [&](const Utf8Char& c, std::string_view bytes) {
    if (c.valid) {
      AppendUtf8(out, FoldCase(c.codePoint));
    } else {
      // Malformed bytes are copied as they are, so texts that differ only in them stay different.
      out += bytes;
    }
  });
  return out;
}

// Bytes of multi-byte UTF-8 characters lie above 0x7F and pass untouched.
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Lowering ASCII letters never changes a length, so unequal sizes settle the answer.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace lx::platform
