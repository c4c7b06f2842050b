#pragma once

#include <cstddef>
#include <cstdint>

namespace lx {

// The bytes a ZIP reader reads: an archive file, or an archive already in memory (received over
// another channel, or made up by a test). Reads are positioned, so the reader never depends on
// where an earlier read stopped.
class TlxZipSource {
 public:
  virtual ~TlxZipSource() = default;

  virtual std::uint64_t Size() const = 0;
  // Reads exactly `size` bytes at `offset`, or raises lx::Error with the container's read error.
  virtual void ReadAt(std::uint64_t offset, void* buffer, std::size_t size) = 0;
  // Lets go of what the source holds open; raises what closing raises.
  virtual void Close() {}
};

}  // namespace lx
