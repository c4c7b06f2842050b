#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "zip/ZipFormat.h"

namespace lx::zip {

class BlockDeflater;
class WholeCompressor;

// Turns one member's raw bytes into its stored or raw-deflated form. The CRC-32 and the sizes are
// taken from the very bytes fed in, so a source is read only once. Compressed bytes leave through
// the sink as they come; only a member small enough to deflate whole is gathered first.
//
// A member of up to kWholeMemberSize bytes, most files of a profile, is gathered and deflated
// whole on the calling thread with libdeflate (see WholeCompressor); a larger one is deflated in
// independent blocks on every core with zlib (see BlockDeflater). The choice is made by the bytes
// fed, not by the size the file had when opened, so a file that grows while read still ends in
// the block path. Either way the bytes depend on the input alone.
//
// The encoder knows nothing about where its output goes: the writer's sink puts it into the
// archive, and a pipelined writer could give a second encoder on another thread a sink that fills
// a bounded queue, keeping the member order and layout unchanged.
class Encoder {
 public:
  using Sink = std::function<void(const unsigned char* data, std::size_t size)>;

  Encoder();
  ~Encoder();
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  // Starts a member; a member left unfinished before (after a failure) is dropped.
  void Begin(Method method, Sink sink);
  void Feed(const void* data, std::size_t size);
  // Deflates and emits what is left; the sizes and CRC are final afterwards.
  void Finish();

  std::uint32_t Crc() const { return crc_; }
  std::uint64_t RawSize() const { return rawSize_; }
  std::uint64_t PackedSize() const { return packedSize_; }

  // The most bytes `rawSize` input bytes can occupy after raw deflate (zlib's bound, plus room).
  static std::uint64_t DeflateBound(std::uint64_t rawSize);
  // The size of the blocks a member is deflated in.
  static constexpr std::size_t kBlockSize = 1024 * 1024;

 private:
  // Cuts `size` bytes into blocks for the block threads.
  void FeedBlocks(const unsigned char* data, std::size_t size);
  // Hands the full block to the block threads; more of the member follows it.
  void SubmitBlock();
  void Emit(const unsigned char* data, std::size_t size);

  Method method_ = Method::Stored;
  Sink sink_;
  std::vector<unsigned char> whole_;       // the member so far, while it fits kWholeMemberSize
  bool inBlocks_ = false;                  // it did not: it goes to the block threads
  std::vector<unsigned char> block_;       // the member's block being filled
  std::vector<unsigned char> dictionary_;  // the 32 KiB before it
  bool blocksSubmitted_ = false;
  std::unique_ptr<WholeCompressor> compressor_;  // made for the first member held whole
  std::unique_ptr<BlockDeflater> deflater_;      // made for the first member of several blocks
  std::uint32_t crc_ = 0;
  std::uint64_t rawSize_ = 0;
  std::uint64_t packedSize_ = 0;
};

}  // namespace lx::zip
