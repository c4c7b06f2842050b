#include "profiles/FileHelpers.h"

#include <algorithm>
#include <array>

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/PathParts.h"

namespace lx {

namespace {

// The printable characters Windows forbids, in ascending order so that a lookup can halve.
constexpr std::array<char, 9> kForbiddenPrintable = {'"', '*', '/', ':', '<', '>', '?', '\\', '|'};

bool IsForbidden(char c) {
  auto byte = static_cast<unsigned char>(c);
  if (byte < 32) return true;
  return std::binary_search(kForbiddenPrintable.begin(), kForbiddenPrintable.end(), c);
}

}  // namespace

std::string SanitizeFileName(const std::string& text) {
  std::string result = text;
  // Bytes of multi-byte UTF-8 sequences are all 0x80 or above, so they are never replaced.
  std::replace_if(result.begin(), result.end(), IsForbidden, '-');
  return result;
}

std::string FileNameWithoutExt(const std::string& path) {
  return platform::WithoutExtension(path.substr(platform::ParentFolderOrDrive(path).size()));
}

bool PathExistsQuiet(const std::string& path) {
  return platform::PathExistsQuiet(path);
}

bool FlushFile(platform::File& file) {
  return file.Flush();
}

}  // namespace lx
