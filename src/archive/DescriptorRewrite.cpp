#include "archive/DescriptorRewrite.h"

#include <string_view>
#include <vector>

#include "archive/PartialFile.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "platform/Utf8.h"
#include "profiles/ProfilesMgr.h"

namespace lx {

namespace {

enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Ansi };

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  auto unit = [&](std::size_t at) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[at]);
    const auto b = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (c >= 0xD800 && c < 0xE000) c = platform::kReplacementCharacter;  // a lone surrogate
    platform::AppendUtf8(out, c);
  }
  return out;
}

std::string Utf8ToUtf16(std::string_view text, bool bigEndian) {
  std::string out;
  auto put = [&](char32_t u) {
    const char hi = static_cast<char>(u >> 8);
    const char lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  };
  // A byte that is no UTF-8 becomes U+FFFD, as the system's own conversion has it; read as the
  // start of a sequence it would swallow the characters after it, or (an overlong "/") put a
  // delimiter into the path.
  platform::ForEachUtf8Char(text, [&](const platform::Utf8Char& read, std::string_view) {
    const char32_t c = read.valid ? read.codePoint : platform::kReplacementCharacter;
    if (c >= 0x10000) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(c);
    }
  });
  return out;
}

Encoding Detect(std::string_view bytes) {
  if (bytes.substr(0, 3) == kUtf8Bom) return Encoding::Utf8Bom;
  if (bytes.substr(0, 2) == kUtf16LeBom) return Encoding::Utf16Le;
  if (bytes.substr(0, 2) == kUtf16BeBom) return Encoding::Utf16Be;
  return platform::IsValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Ansi;
}

std::string Decode(std::string_view bytes, Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8Bom:
      return std::string(bytes.substr(3));
    case Encoding::Utf16Le:
      return Utf16ToUtf8(bytes.substr(2), false);
    case Encoding::Utf16Be:
      return Utf16ToUtf8(bytes.substr(2), true);
    case Encoding::Ansi:
      return platform::AnsiToUtf8(bytes);
    case Encoding::Utf8:
      break;
  }
  return std::string(bytes);
}

std::string Encode(const std::string& text, Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8Bom:
      return std::string(kUtf8Bom) + text;
    case Encoding::Utf16Le:
      return std::string(kUtf16LeBom) + Utf8ToUtf16(text, false);
    case Encoding::Utf16Be:
      return std::string(kUtf16BeBom) + Utf8ToUtf16(text, true);
    case Encoding::Ansi:
      return platform::Utf8ToAnsi(text);
    case Encoding::Utf8:
      break;
  }
  return text;
}

// Lines as a text list reads them: ended by CR LF, CR or LF; a final line end adds no line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    std::size_t next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    text.remove_prefix(next);
  }
  return lines;
}

// The descriptor reader's rules: blanks are all bytes up to the space, names compare ignoring
// ASCII case.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

constexpr std::string_view kSection = "Profile";
constexpr std::string_view kKey = "AppInstDataDir";

struct KeyPlace {
  std::ptrdiff_t section = -1;  // the line of the first section "Profile"
  std::ptrdiff_t key = -1;      // the line of its first AppInstDataDir
};

KeyPlace FindKey(const std::vector<std::string>& lines) {
  KeyPlace place;
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    if (line.empty() || line.front() == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // A later section of the same name is ignored by the reader, like any other section.
      inside = place.section < 0 &&
               platform::EqualsIgnoringAsciiCase(Trim(line.substr(1, line.size() - 2)), kSection);
      if (inside) place.section = static_cast<std::ptrdiff_t>(i);
      continue;
    }
    if (!inside) continue;
    if (platform::EqualsIgnoringAsciiCase(Trim(line.substr(0, line.find('='))), kKey)) {
      place.key = static_cast<std::ptrdiff_t>(i);
      return place;
    }
  }
  return place;
}

std::string WithValue(const std::string& line, const std::string& value) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) {
    // A key without "=" reads as an empty value; it gets one.
    std::string kept = line;
    while (!kept.empty() && IsBlank(kept.back())) kept.pop_back();
    return kept + "=" + value;
  }
  std::size_t end = equals + 1;
  while (end < line.size() && (line[end] == ' ' || line[end] == '\t')) ++end;
  return line.substr(0, end) + value;
}

}  // namespace

void RewriteAppInstDataDir(const std::string& Source, const std::string& Dest,
                           const std::string& DataFolder) {
  const std::string bytes = platform::ReadWholeFile(Source);
  const Encoding encoding = Detect(bytes);
  std::vector<std::string> lines = SplitLines(Decode(bytes, encoding));
  const std::string value = TlxProfilesMgr::TrailingSlash(DataFolder);

  const KeyPlace place = FindKey(lines);
  if (place.key >= 0) {
    lines[place.key] = WithValue(lines[place.key], value);
  } else if (place.section >= 0) {
    lines.insert(lines.begin() + place.section + 1, std::string(kKey) + "=" + value);
  } else {
    lines.push_back("[" + std::string(kSection) + "]");
    lines.push_back(std::string(kKey) + "=" + value);
  }

  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // The host lists a profile once its descriptor is there: a descriptor cut short by a full
  // disk must never stand in its place, nor replace an older one.
  PartialFile descriptor(Dest);
  descriptor.Write(Encode(text, encoding));
  descriptor.Commit();
}

}  // namespace lx
