#include "archive/ArchiveNames.h"

#include <set>

namespace lx {

namespace {

char32_t UpperOf(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0x80) return c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Pairs of capital and small letter, the capital first, in two runs of the block.
    const bool evenRun = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (evenRun && (c & 1) == 1 && c != 0x131) return c - 1;
    if (oddRun && (c & 1) == 0) return c - 1;
    return c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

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

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                                                       : 0;
    bool valid = length > 0 && i + length <= text.size();
    char32_t c = length == 1   ? lead
                 : length == 2 ? lead & 0x1F
                 : length == 3 ? lead & 0x0F
                               : lead & 0x07;
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      // Not UTF-8: the byte is kept as it is.
      out += text[i];
      ++i;
      continue;
    }
    AppendUtf8(out, UpperOf(c));
    i += length;
  }
  return out;
}

std::vector<std::string> UniqueArchiveNames(const std::vector<std::string>& names) {
  std::set<std::string> given;
  for (const std::string& name : names) given.insert(FoldCase(name));
  std::set<std::string> taken;
  std::vector<std::string> result;
  result.reserve(names.size());
  for (const std::string& name : names) {
    std::string chosen = name;
    if (taken.count(FoldCase(name)) != 0) {
      for (int n = 1;; ++n) {
        chosen = name + "_" + std::to_string(n);
        const std::string folded = FoldCase(chosen);
        if (taken.count(folded) == 0 && given.count(folded) == 0) break;
      }
    }
    taken.insert(FoldCase(chosen));
    result.push_back(chosen);
  }
  return result;
}

}  // namespace lx
