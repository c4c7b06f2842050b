#include "archive/InstalledFilesCheck.h"

#include <memory>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "zip/ZipFormat.h"

namespace lx {

namespace {

constexpr std::size_t kReadStep = 4u << 20;

// True when the file at `path` holds `expected`'s bytes; false when `cancel` stopped the reading.
bool CheckOne(const TlxExpectedFile& expected, std::vector<unsigned char>& buffer,
              const std::atomic<bool>& cancel) {
  platform::File file(platform::LongPath(expected.path), platform::File::Mode::ReadUncached);
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  for (;;) {
    if (cancel.load()) return false;
    const std::size_t got = file.Read(buffer.data(), buffer.size());
    if (got == 0) break;
    size += got;
    crc = zip::Crc32(crc, buffer.data(), got);
    if (size > expected.size) break;  // already wrong; the rest changes nothing
  }
  if (size != expected.size || crc != expected.crc) {
    throw Error("The installed file \"" + expected.path +
                "\" does not hold what the archive holds (CRC-32 or size differ). The disk may be "
                "failing.");
  }
  return true;
}

}  // namespace

bool CheckInstalledFiles(const std::vector<TlxExpectedFile>& files,
                         const std::atomic<bool>& Cancel) {
  std::vector<unsigned char> buffer(kReadStep);
  for (const TlxExpectedFile& file : files) {
    if (!CheckOne(file, buffer, Cancel)) return false;
  }
  return true;
}

}  // namespace lx
