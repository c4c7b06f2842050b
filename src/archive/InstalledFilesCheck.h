#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace lx {

// A file an import installs, as the archive records it.
struct TlxExpectedFile {
  std::string path;  // where it was installed
  std::uint64_t size = 0;
  std::uint32_t crc = 0;  // CRC-32 of its bytes
};

// Reads each of `files`, which are on the disk already (flushed), back from the disk, bypassing
// what the system still keeps of it, and
// checks its size and CRC-32 against the archive's. Returns false when `Cancel` stopped it. A file
// that is missing, cannot be read, or holds other bytes raises lx::Error naming its path.
bool CheckInstalledFiles(const std::vector<TlxExpectedFile>& files,
                         const std::atomic<bool>& Cancel);

}  // namespace lx
