/*
 * Builds a shell link file in memory: fixed header, optional item ID list, link information block
 * and a closing zero. The block's body is put together before its header, because the header holds
 * offsets into the body. Parts that are left out keep offset 0.
 */
#include "ShellLinkBytes.h"

#include <cstdint>

namespace lx::test {

namespace {

void PutU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutU16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

std::uint32_t SizeOf(const std::string& text) {
  return static_cast<std::uint32_t>(text.size());
}

}  // namespace

std::string ShellLinkBytes(const ShellLinkInfo& link) {
  std::string out;
  PutU32(out, 0x4C);
  const unsigned char clsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  out.append(reinterpret_cast<const char*>(clsid), 16);
  // 0x03 with an item ID list, 0x02 without; an `idListBytes` of 0 still writes an empty list.
  PutU32(out, 0x02 | (link.idListBytes >= 0 ? 0x01 : 0));  // HasLinkInfo, HasLinkTargetIDList
  PutU32(out, 0x20);
  out.append(24, '\0');  // times
  PutU32(out, 0);        // file size
  PutU32(out, 0);        // icon
  PutU32(out, 1);        // show normal
  out.append(12, '\0');  // hot key, reserved
  if (link.idListBytes >= 0) {
    PutU16(out, static_cast<std::uint16_t>(link.idListBytes));
    out.append(static_cast<std::size_t>(link.idListBytes), '\x7F');
  }

  const bool unicode = !link.unicodeBasePath.empty();
  const std::uint32_t headerSize = unicode ? 0x24 : 0x1C;
  std::string body;  // everything after the header, offsets counted from the block's start
  // Must be read just before a part is appended: with the 0x1C header and an empty body, the first
  // part lies at 28.
  auto offsetOfNext = [&] { return headerSize + SizeOf(body); };

  std::uint32_t volumeOffset = 0;
  std::uint32_t baseOffset = 0;
  if (link.local) {
    volumeOffset = offsetOfNext();
    // Four 4-byte fields, then "TEST" with its final zero: 21 bytes.
    PutU32(body, 16 + 5);
    PutU32(body, 3);
    PutU32(body, 0x1234);
    PutU32(body, 16);
    body += std::string("TEST", 5);
    body += link.gap;
    // Taken after the gap, so the path is found through this offset and not by adding up the
    // volume block's size.
    baseOffset = offsetOfNext();
    body += link.localBasePath + std::string(1, '\0');
  }
  std::uint32_t netOffset = 0;
  if (!link.netName.empty()) {
    netOffset = offsetOfNext();
    PutU32(body, 0x14 + SizeOf(link.netName) + 1);
    PutU32(body, 0x02);  // ValidNetType
    PutU32(body, 0x14);
    PutU32(body, 0);
    PutU32(body, 0x00020000);  // WNNC_NET_LANMAN
    body += link.netName + std::string(1, '\0');
  }
  std::uint32_t suffixOffset = offsetOfNext();
  body += link.pathSuffix + std::string(1, '\0');
  std::uint32_t unicodeOffset = 0;
  std::uint32_t unicodeSuffixOffset = 0;
  if (unicode) {
    unicodeOffset = offsetOfNext();
    body += link.unicodeBasePath + std::string(2, '\0');
    unicodeSuffixOffset = offsetOfNext();
    body += std::string(2, '\0');
  }

  std::string info;
  // The size counts the header too: a local path of 4 bytes and no other parts gives 28 + 21 + 5 +
  // 1 = 55.
  PutU32(info, headerSize + SizeOf(body));
  PutU32(info, headerSize);
  PutU32(info, (link.local ? 0x01 : 0) | (link.netName.empty() ? 0 : 0x02));
  PutU32(info, volumeOffset);
  PutU32(info, baseOffset);
  PutU32(info, netOffset);
  PutU32(info, suffixOffset);
  if (unicode) {
    PutU32(info, unicodeOffset);
    PutU32(info, unicodeSuffixOffset);
  }
  out += info + body;
  // A zero size ends the list of extra data blocks, here an empty one.
  PutU32(out, 0);
  return out;
}

std::string ShellLinkBytes(const std::string& localBasePath, int idListBytes) {
  ShellLinkInfo link;
  link.localBasePath = localBasePath;
  link.idListBytes = idListBytes;
  return ShellLinkBytes(link);
}

}  // namespace lx::test
