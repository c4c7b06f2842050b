#include "profiles/Shortcut.h"

#include <cstdint>
#include <optional>

#include "platform/File.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "platform/Utf8.h"

namespace lx {

namespace {

constexpr std::uint32_t kHasLinkTargetIdList = 0x01;
constexpr std::uint32_t kHasLinkInfo = 0x02;
constexpr std::size_t kHeaderSize = 76;

// The link information block: its header holds the offsets of the paths within the block; a
// header of 0x24 bytes or more also has the offset of the local base path in UTF-16.
constexpr std::uint32_t kLinkInfoHeaderSize = 0x1C;
constexpr std::uint32_t kLinkInfoHeaderSizeUnicode = 0x24;
constexpr std::uint64_t kLocalBasePathOffsetField = 16;
constexpr std::uint64_t kLocalBasePathOffsetUnicodeField = 28;
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x01;

constexpr unsigned char kShellLinkClassId[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Little-endian integers at an offset, or nullopt when they would reach past the data.
std::optional<std::uint32_t> ReadU32(std::string_view data, std::uint64_t offset) {
  if (offset + 4 > data.size()) return std::nullopt;
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[offset + i]);
  return value;
}

std::optional<std::uint16_t> ReadU16(std::string_view data, std::uint64_t offset) {
  if (offset + 2 > data.size()) return std::nullopt;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(data[offset]) |
                                    (static_cast<unsigned char>(data[offset + 1]) << 8));
}

// UTF-16LE text up to its first zero unit or the end of `data`; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8UpToNull(std::string_view data) {
  std::string out;
  auto unitAt = [&](std::size_t i) { return *ReadU16(data, i); };
  for (std::size_t i = 0; i + 2 <= data.size(); i += 2) {
    char32_t unit = unitAt(i);
    if (unit == 0) break;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 4 <= data.size()) {
      char32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        platform::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    platform::AppendUtf8(out,
                         unit >= 0xD800 && unit <= 0xDFFF ? platform::kReplacementCharacter : unit);
  }
  return out;
}

bool EndsWithLnk(const std::string& path) {
  if (path.size() < 4) return false;
  return platform::EqualsIgnoringAsciiCase(std::string_view(path).substr(path.size() - 4), ".lnk");
}

}  // namespace

std::string ShortcutLocalBasePath(std::string_view data) {
  if (data.size() < 24 || static_cast<unsigned char>(data[0]) != 0x4C) return {};
  if (data.substr(4, 16) !=
      std::string_view(reinterpret_cast<const char*>(kShellLinkClassId), 16)) {
    return {};
  }
  auto flags = ReadU32(data, 20);
  if (!flags || (*flags & kHasLinkInfo) == 0) return {};

  std::uint64_t linkInfoStart = kHeaderSize;
  if (*flags & kHasLinkTargetIdList) {
    auto idListSize = ReadU16(data, kHeaderSize);
    if (!idListSize) return {};
    linkInfoStart = kHeaderSize + 2 + *idListSize;
  }
  if (linkInfoStart >= data.size()) return {};
  std::string_view linkInfo = data.substr(linkInfoStart);
  auto size = ReadU32(linkInfo, 0);
  auto headerSize = ReadU32(linkInfo, 4);
  auto infoFlags = ReadU32(linkInfo, 8);
  if (!size || !headerSize || !infoFlags) return {};
  if (*headerSize < kLinkInfoHeaderSize || *headerSize > *size) return {};
  // A shortcut to a network share records no local path; its path suffix alone names no file.
  if ((*infoFlags & kVolumeIdAndLocalBasePath) == 0) return {};
  // A file cut short keeps what is there: the block ends at its size or the end of the data.
  linkInfo = linkInfo.substr(0, *size);

  // Offsets that point into the header or past the block belong to a damaged file.
  auto pathAt = [&](std::uint64_t fieldOffset) -> std::optional<std::string_view> {
    auto offset = ReadU32(linkInfo, fieldOffset);
    if (!offset || *offset < *headerSize || *offset >= linkInfo.size()) return std::nullopt;
    return linkInfo.substr(*offset);
  };

  if (*headerSize >= kLinkInfoHeaderSizeUnicode) {
    auto unicodeOffset = ReadU32(linkInfo, kLocalBasePathOffsetUnicodeField);
    if (!unicodeOffset) return {};
    if (*unicodeOffset != 0) {
      auto unicode = pathAt(kLocalBasePathOffsetUnicodeField);
      return unicode ? Utf16ToUtf8UpToNull(*unicode) : std::string();
    }
  }
  auto ansi = pathAt(kLocalBasePathOffsetField);
  if (!ansi) return {};
  return platform::AnsiToUtf8(ansi->substr(0, ansi->find('\0')));
}

std::string ResolveShortcut(const std::string& path, bool resolve) {
  if (!EndsWithLnk(path)) return path;
  try {
    if (!platform::PathExistsQuiet(path)) return path;
    if (auto target = platform::ShellShortcutTarget(path, resolve)) return *target;

    std::string target = ShortcutLocalBasePath(platform::ReadWholeFile(path));
    if (target.empty()) return {};
    return platform::LongPathName(target);
  } catch (const platform::FileError&) {
    throw;
  } catch (...) {
    // A shortcut whose data the shell and the parser both refuse has no target we can name.
    return {};
  }
}

}  // namespace lx
