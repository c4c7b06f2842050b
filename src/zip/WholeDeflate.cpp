#include "zip/WholeDeflate.h"

#include <libdeflate.h>

#include "platform/Error.h"
#include "zip/ZipFormat.h"

namespace lx::zip {

void WholeCompressor::Free::operator()(libdeflate_compressor* compressor) const {
  libdeflate_free_compressor(compressor);
}

WholeCompressor::WholeCompressor() : compressor_(libdeflate_alloc_compressor(kLevel)) {
  if (!compressor_) throw Error(kErrWrite);
}

WholeCompressor::~WholeCompressor() = default;

std::vector<unsigned char> WholeCompressor::Deflate(const unsigned char* data, std::size_t size) {
  std::vector<unsigned char> out(libdeflate_deflate_compress_bound(compressor_.get(), size));
  // The bound always leaves room, so 0 ("did not fit") would be the library's failure.
  const std::size_t packed =
      libdeflate_deflate_compress(compressor_.get(), data, size, out.data(), out.size());
  if (packed == 0) throw Error(kErrWrite);
  out.resize(packed);
  return out;
}

void WholeDecompressor::Free::operator()(libdeflate_decompressor* decompressor) const {
  libdeflate_free_decompressor(decompressor);
}

WholeDecompressor::WholeDecompressor() : decompressor_(libdeflate_alloc_decompressor()) {
  if (!decompressor_) throw Error(kErrRead);
}

WholeDecompressor::~WholeDecompressor() = default;

bool WholeDecompressor::Inflate(const unsigned char* in, std::size_t inSize, unsigned char* out,
                                std::size_t outSize) {
  // Without a place for the actual size, libdeflate insists on filling `outSize` exactly
  // (LIBDEFLATE_SHORT_OUTPUT otherwise) and never writes past it (LIBDEFLATE_INSUFFICIENT_SPACE).
  return libdeflate_deflate_decompress(decompressor_.get(), in, inSize, out, outSize, nullptr) ==
         LIBDEFLATE_SUCCESS;
}

}  // namespace lx::zip
