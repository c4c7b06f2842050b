#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "zip/ZipFormat.h"

namespace lx::zip {

// Turns one member's raw bytes into its stored or raw-deflated form. The CRC-32 and the sizes are
// taken from the very bytes fed in, so a source is read only once. Compressed bytes leave through
// the sink as they come, never gathered whole.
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

  // Starts a member. The deflate state is kept between members and only reset.
  void Begin(Method method, Sink sink);
  void Feed(const void* data, std::size_t size);
  // Flushes the compressor's last block; the sizes and CRC are final afterwards.
  void Finish();

  std::uint32_t Crc() const { return crc_; }
  std::uint64_t RawSize() const { return rawSize_; }
  std::uint64_t PackedSize() const { return packedSize_; }

  // The most bytes `rawSize` input bytes can occupy after raw deflate (zlib's bound, plus room).
  static std::uint64_t DeflateBound(std::uint64_t rawSize);

 private:
  void Deflate(int flush);
  void Emit(const unsigned char* data, std::size_t size);

  Method method_ = Method::Stored;
  Sink sink_;
  z_stream stream_{};
  bool deflateReady_ = false;
  std::vector<unsigned char> out_;
  std::uint32_t crc_ = 0;
  std::uint64_t rawSize_ = 0;
  std::uint64_t packedSize_ = 0;
};

}  // namespace lx::zip
