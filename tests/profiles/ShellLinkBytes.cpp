/*
 * Assembles a shell link file in memory, field by field: fixed header, optional item ID list, link
 * information with a volume block and the local path, and a closing zero. Numbers are written in
 * little-endian order whatever the machine.
 */
#include "ShellLinkBytes.h"

#include <cstdint>

namespace lx::test {

namespace {

void PutU32(std::string& out, std::uint32_t value) {
  // Lowest byte first: 0x1234 becomes 34 12 00 00.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutU16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

}  // namespace

std::string ShellLinkBytes(const std::string& localBasePath, int idListBytes) {
  std::string out;
  PutU32(out, 0x4C);
  const unsigned char clsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  out.append(reinterpret_cast<const char*>(clsid), 16);
  PutU32(out, 0x02 | (idListBytes >= 0 ? 0x01 : 0));  // HasLinkInfo, HasLinkTargetIDList
  PutU32(out, 0x20);
  out.append(24, '\0');  // times
  PutU32(out, 0);        // file size
  PutU32(out, 0);        // icon
  PutU32(out, 1);        // show normal
  out.append(12, '\0');  // hot key, reserved
  // Zero still writes the two-byte length, with no bytes after it; a negative value leaves out
  // both the list and its flag.
  if (idListBytes >= 0) {
    PutU16(out, static_cast<std::uint16_t>(idListBytes));
    out.append(static_cast<std::size_t>(idListBytes), '\x7F');
  }
  std::string volume;
  PutU32(volume, 16 + 5);
  PutU32(volume, 3);
  PutU32(volume, 0x1234);
  PutU32(volume, 16);
  // The length 5 takes in the literal's terminating zero, matching the 16 + 5 above.
  volume += std::string("TEST", 5);
  const std::uint32_t headerSize = 0x1C;
  std::uint32_t baseOffset = headerSize + static_cast<std::uint32_t>(volume.size());
  // For "C:\x" the volume block has 21 bytes, so the path starts at 28 + 21 = 49, the suffix at 49
  // + 4 + 1 = 54, and the whole block is 55 bytes.
  std::uint32_t suffixOffset = baseOffset + static_cast<std::uint32_t>(localBasePath.size()) + 1;
  std::string info;
  PutU32(info, suffixOffset + 1);
  PutU32(info, headerSize);
  PutU32(info, 1);
  PutU32(info, headerSize);
  PutU32(info, baseOffset);
  PutU32(info, 0);
  PutU32(info, suffixOffset);
  info += volume + localBasePath + std::string(1, '\0') + std::string(1, '\0');
  out += info;
  PutU32(out, 0);
  return out;
}

}  // namespace lx::test
