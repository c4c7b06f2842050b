#pragma once

#include <zlib.h>

#include <vector>

namespace lx::zip {

// A raw-deflate stream of the archive's settings (level 6, 15-bit window), reset for each block.
class BlockStream {
 public:
  BlockStream();
  ~BlockStream();
  BlockStream(const BlockStream&) = delete;
  BlockStream& operator=(const BlockStream&) = delete;

  // One block: primed with `dictionary` (the data before it; empty for a member's first block),
  // ended with a sync flush, or with the stream's end when `last`. Raises the container's write
  // error when zlib fails.
  std::vector<unsigned char> Deflate(const std::vector<unsigned char>& input,
                                     const std::vector<unsigned char>& dictionary, bool last);

 private:
  z_stream stream_{};
};

}  // namespace lx::zip
