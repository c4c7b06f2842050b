#pragma once

#include <string>

namespace lx::test {

// What the link information of a hand-built shell link file records.
struct ShellLinkInfo {
  // The local base path (ANSI bytes), with a volume block before it; none when not `local`.
  bool local = true;
  std::string localBasePath;
  // Bytes between the volume block and the local base path.
  std::string gap;
  // A UTF-16LE copy of the local base path (bytes, without the final zero); when not empty the
  // header grows to 0x24 bytes to point at it.
  std::string unicodeBasePath;
  // A network share (CommonNetworkRelativeLink) and the common path suffix below it.
  std::string netName;
  std::string pathSuffix;
  // An item ID list of that many bytes before the link information, when not negative.
  int idListBytes = -1;
};

std::string ShellLinkBytes(const ShellLinkInfo& info);

// The bytes of a shell link file whose link information records `localBasePath` (ANSI bytes),
// with an item ID list of `idListBytes` bytes before it when that is not negative.
std::string ShellLinkBytes(const std::string& localBasePath, int idListBytes = -1);

// Where the link information starts in a file built without an item ID list.
inline constexpr std::size_t kLinkInfoStart = 76;

}  // namespace lx::test
