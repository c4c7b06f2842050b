#include "archive/MediaNameRepair.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/PathParts.h"
#include "platform/Utf8.h"
#include "profiles/FileHelpers.h"

namespace lx {

namespace {

// The length of the device name a part starts with, 0 when it names no device. Windows takes
// the text before the first dot, trailing blanks dropped, as the device: "nul", "Com1.jpg" and
// "AUX .txt" all open a device. COM and LPT take the digits 0 to 9 and also the superscripts
// ¹ ² ³, which Windows counts as digits there.
std::size_t DeviceNameLength(std::string_view part) {
  std::string_view base = part.substr(0, part.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view device : kPlain) {
    if (platform::EqualsIgnoringAsciiCase(base, device)) return base.size();
  }
  if (base.size() < 4 || !(platform::EqualsIgnoringAsciiCase(base.substr(0, 3), "COM") ||
                           platform::EqualsIgnoringAsciiCase(base.substr(0, 3), "LPT"))) {
    return 0;
  }
  const std::string_view number = base.substr(3);
  static constexpr std::array<std::string_view, 3> kSuperscripts = {"\xC2\xB9", "\xC2\xB2",
                                                                    "\xC2\xB3"};
  const bool digit = number.size() == 1 && number[0] >= '0' && number[0] <= '9';
  const bool superscript =
      std::find(kSuperscripts.begin(), kSuperscripts.end(), number) != kSuperscripts.end();
  return digit || superscript ? base.size() : 0;
}

std::string RepairPart(std::string part) {
  if (part.empty() || part == "." || part == "..") return part;
  part = SanitizeFileName(part);
  if (std::size_t device = DeviceNameLength(part); device != 0) {
    part = part.substr(0, device) + '_' + part.substr(device);
  }
  // Windows drops a trailing dot or blank, which would make the file another one.
  if (part.back() == '.' || part.back() == ' ') part.back() = '-';
  return part;
}

}  // namespace

std::string RepairEntryName(const std::string& entryName) {
  if (entryName.empty()) return entryName;
  std::string result;
  result.reserve(entryName.size() + 2);
  std::size_t start = 0;
  while (true) {
    std::size_t slash = entryName.find('/', start);
    result += RepairPart(entryName.substr(start, slash - start));
    if (slash == std::string::npos) break;
    result += '/';
    start = slash + 1;
  }
  return result;
}

bool IsShortcutEntry(const std::string& entryName) {
  if (entryName.empty() || entryName.back() == '/') return false;
  return platform::EqualsIgnoringAsciiCase(
      platform::ExtensionOf(platform::LastMemberPart(entryName)), ".lnk");
}

}  // namespace lx
