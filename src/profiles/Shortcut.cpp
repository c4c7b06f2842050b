#include "profiles/Shortcut.h"

#include <cstdint>
#include <optional>

#include "platform/File.h"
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

  std::uint64_t linkInfo = kHeaderSize;
  if (*flags & kHasLinkTargetIdList) {
    auto idListSize = ReadU16(data, kHeaderSize);
    if (!idListSize) return {};
    linkInfo = kHeaderSize + 2 + *idListSize;
  }
  auto headerSize = ReadU32(data, linkInfo + 4);
  if (!headerSize) return {};
  auto volumeSize = ReadU32(data, linkInfo + *headerSize);
  if (!volumeSize) return {};
  std::uint64_t basePath = linkInfo + *headerSize + *volumeSize;
  if (basePath >= data.size()) return {};

  std::string_view rest = data.substr(basePath);
  return std::string(rest.substr(0, rest.find('\0')));
}

std::string ResolveShortcut(const std::string& path, bool resolve) {
  if (!EndsWithLnk(path)) return path;
  try {
    if (!platform::PathExistsQuiet(path)) return path;
    if (auto target = platform::ShellShortcutTarget(path, resolve)) return *target;

    std::string ansi = ShortcutLocalBasePath(platform::ReadWholeFile(path));
    if (ansi.empty()) return {};
    return platform::LongPathName(platform::AnsiToUtf8(ansi));
  } catch (...) {
    // An unreadable shortcut has no target we can name.
    return {};
  }
}

}  // namespace lx
