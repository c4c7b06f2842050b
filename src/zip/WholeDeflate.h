#pragma once

#include <cstddef>
#include <memory>
#include <vector>

struct libdeflate_compressor;
struct libdeflate_decompressor;

namespace lx::zip {

// Members up to this size are deflated and inflated whole, in one call, rather than streamed:
// libdeflate is faster than zlib at the same size (1.3 x deflating at the level below; inflating
// in 55 % of zlib's instructions), but works only on a complete buffer. A member held whole costs
// its size twice (raw and packed) on each of the two encoder lanes, which keeps the export's memory
// well under 64 MiB; larger members stream through zlib.
inline constexpr std::size_t kWholeMemberSize = 4 * 1024 * 1024;

// One complete raw-deflate stream from a whole buffer. The level gives the archive the size zlib's
// level 6 gave it (0.1 % larger on database files; libdeflate's own level 6 made them 9 % larger,
// see bench/README.md).
class WholeCompressor {
 public:
  WholeCompressor();
  ~WholeCompressor();
  WholeCompressor(const WholeCompressor&) = delete;
  WholeCompressor& operator=(const WholeCompressor&) = delete;

  // Raises the container's write error when the compressor fails.
  std::vector<unsigned char> Deflate(const unsigned char* data, std::size_t size);

  static constexpr int kLevel = 7;

 private:
  struct Free {
    void operator()(libdeflate_compressor* compressor) const;
  };
  std::unique_ptr<libdeflate_compressor, Free> compressor_;
};

// Inflates one complete raw-deflate stream into a buffer of exactly the size it must fill.
class WholeDecompressor {
 public:
  WholeDecompressor();
  ~WholeDecompressor();
  WholeDecompressor(const WholeDecompressor&) = delete;
  WholeDecompressor& operator=(const WholeDecompressor&) = delete;

  // False when the stream is broken or does not hold exactly `outSize` bytes: a stream that ends
  // early, one that goes on, and one that is not deflate are the same damage to the caller.
  bool Inflate(const unsigned char* in, std::size_t inSize, unsigned char* out,
               std::size_t outSize);

 private:
  struct Free {
    void operator()(libdeflate_decompressor* decompressor) const;
  };
  std::unique_ptr<libdeflate_decompressor, Free> decompressor_;
};

}  // namespace lx::zip
