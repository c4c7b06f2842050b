#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/File.h"
#include "zip/ZipFormat.h"
#include "zip/ZipSource.h"

namespace lx {

namespace zip {
class WholeDecompressor;
}

// One member as the central directory describes it, with the Zip64 values already applied.
struct TlxZipEntry {
  std::string name;  // UTF-8 (names without flag bit 11 are converted from code page 437)
  std::uint16_t versionMadeBy = 0;
  std::uint16_t versionNeeded = 0;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t dosDateTime = 0;  // MS-DOS date in the high, time in the low 16 bits
  std::uint32_t crc = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;
  std::uint64_t localHeaderOffset = 0;
  std::uint32_t externalAttributes = 0;
};

// Whether this reader can unpack a member at all, whatever the state of its data.
enum class TlxZipReadability {
  Readable,
  Encrypted,
  UnsupportedMethod,  // neither stored nor deflate
};

// Reads a ZIP archive: the profile archive and the standard archives other tools write (data
// descriptors, Zip64 fields in local headers, code page 437 names). Sizes and offsets come from
// the central directory. Damaged or hostile input raises lx::Error with the container's texts;
// nothing is read outside the file or outside a member's declared bounds. Members may not share
// bytes with each other or with the central directory: such an archive is refused when opened.
class TlxZipReader {
 public:
  // Receives a member's data in pieces, in order.
  using Sink = std::function<void(const void* data, std::size_t size)>;

  // Receives a member's data in buffers it lends to the reader and gets back filled, so that
  // another thread can write one while the reader fills the next, and no byte is copied between
  // them. Every buffer borrowed comes back, unless the extraction raises in between.
  class BufferSink {
   public:
    virtual ~BufferSink() = default;
    // A buffer to fill; its size is the room (never 0).
    virtual std::vector<unsigned char> Borrow() = 0;
    // The buffer back with its first `size` bytes filled (0: nothing this time).
    virtual void Return(std::vector<unsigned char> buffer, std::size_t size) = 0;
  };

  // Opens the archive file at `path`.
  explicit TlxZipReader(const std::string& path);
  // Reads the archive through `source` (an archive in memory: TlxZipMemorySource).
  explicit TlxZipReader(std::unique_ptr<TlxZipSource> source);
  ~TlxZipReader();
  TlxZipReader(const TlxZipReader&) = delete;
  TlxZipReader& operator=(const TlxZipReader&) = delete;

  // Members in central-directory order.
  const std::vector<TlxZipEntry>& Entries() const { return entries_; }
  std::size_t Count() const { return entries_.size(); }
  const TlxZipEntry& Entry(std::size_t index) const { return entries_.at(index); }
  // The first member whose name equals `name` ignoring ASCII case.
  std::optional<std::size_t> IndexOf(std::string_view name) const;

  TlxZipReadability Readability(std::size_t index) const;

  // Streams member `index` uncompressed to `sink`, checking its CRC-32. Never more than the
  // declared uncompressed size reaches the sink; data that disagrees with the directory raises an
  // error naming the member. `cancel` (may be null) is read before every read of the archive;
  // once it is set, TlxZipCancelled is raised and the sink has had part of the member only.
  void Extract(std::size_t index, const Sink& sink, const std::atomic<bool>* cancel = nullptr);
  void Extract(std::size_t index, BufferSink& sink, const std::atomic<bool>* cancel = nullptr);
  void ExtractTo(std::size_t index, platform::File& out, const std::atomic<bool>* cancel = nullptr);
  // A whole member in memory.
  std::string Read(std::size_t index);
  // The member called `name` (ASCII case-insensitive); "The specified file was not found" if none.
  std::string Read(std::string_view name);

  void Close();

 private:
  void ReadDirectory();
  // Refuses members whose bytes overlap, and notes where each member's bytes must end.
  void CheckMemberRanges();
  // Reads exactly `size` bytes at `offset`, or raises the read error (also once closed).
  void ReadAt(std::uint64_t offset, void* buffer, std::size_t size);
  std::uint64_t DataStart(std::size_t index);
  void ExtractStored(const TlxZipEntry& entry, std::uint64_t start, BufferSink& sink,
                     const std::atomic<bool>* cancel);
  void ExtractDeflated(const TlxZipEntry& entry, std::uint64_t start, BufferSink& sink,
                       const std::atomic<bool>* cancel);
  // A member small enough to read and inflate in one go (its declared sizes fit the whole-member
  // bound; a size that lies makes the inflate fail, as a stream that disagrees does below).
  void InflateWhole(const TlxZipEntry& entry, std::uint64_t start, BufferSink& sink,
                    const std::atomic<bool>* cancel);
  // Hands the inflated member in `wholeBuffer_` to the sink in the buffers it lends.
  void LendWhole(std::size_t size, BufferSink& sink, const std::atomic<bool>* cancel);

  std::unique_ptr<TlxZipSource> source_;
  std::uint64_t fileSize_ = 0;
  std::uint64_t dirOffset_ = 0;  // members' data must end before the directory
  std::vector<TlxZipEntry> entries_;
  // Per member: the member whose local header follows its bytes, or kNoNext before the directory.
  static constexpr std::size_t kNoNext = static_cast<std::size_t>(-1);
  std::vector<std::size_t> next_;
  std::vector<unsigned char> inBuffer_;
  std::vector<unsigned char> outBuffer_;
  std::vector<unsigned char>
      wholeBuffer_;  // a member inflated whole, when a lent buffer is smaller
  std::unique_ptr<zip::WholeDecompressor> decompressor_;
};

}  // namespace lx
