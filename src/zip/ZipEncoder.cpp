#include "zip/ZipEncoder.h"

#include <algorithm>

#include "platform/Error.h"

namespace lx::zip {

namespace {
constexpr std::size_t kOutChunk = 256 * 1024;
// zlib counts in 32-bit units; larger inputs go in slices.
constexpr std::size_t kMaxSlice = 1u << 30;
}  // namespace

Encoder::Encoder() = default;

Encoder::~Encoder() {
  if (deflateReady_) deflateEnd(&stream_);
}

std::uint64_t Encoder::DeflateBound(std::uint64_t rawSize) {
  return rawSize + (rawSize >> 12) + (rawSize >> 14) + (rawSize >> 25) + 64;
}

void Encoder::Begin(Method method, Sink sink) {
  method_ = method;
  sink_ = std::move(sink);
  crc_ = 0;
  rawSize_ = 0;
  packedSize_ = 0;
  if (method_ != Method::Deflate) return;
  if (out_.empty()) out_.resize(kOutChunk);
  if (!deflateReady_) {
    stream_ = z_stream{};
    if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
      throw Error(kErrWrite);
    }
    deflateReady_ = true;
  } else if (deflateReset(&stream_) != Z_OK) {
    throw Error(kErrWrite);
  }
}

void Encoder::Feed(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  crc_ = Crc32(crc_, p, size);
  rawSize_ += size;
  if (method_ != Method::Deflate) {
    Emit(p, size);
    return;
  }
  while (size > 0) {
    const std::size_t slice = std::min(size, kMaxSlice);
    stream_.next_in = const_cast<Bytef*>(p);
    stream_.avail_in = static_cast<uInt>(slice);
    Deflate(Z_NO_FLUSH);
    p += slice;
    size -= slice;
  }
}

void Encoder::Finish() {
  if (method_ == Method::Deflate) {
    stream_.next_in = nullptr;
    stream_.avail_in = 0;
    Deflate(Z_FINISH);
  }
}

void Encoder::Deflate(int flush) {
  for (;;) {
    stream_.next_out = out_.data();
    stream_.avail_out = static_cast<uInt>(out_.size());
    const int rc = deflate(&stream_, flush);
    if (rc == Z_STREAM_ERROR) throw Error(kErrWrite);
    const std::size_t produced = out_.size() - stream_.avail_out;
    if (produced > 0) Emit(out_.data(), produced);
    if (flush == Z_FINISH) {
      if (rc == Z_STREAM_END) return;
    } else if (stream_.avail_in == 0 && stream_.avail_out != 0) {
      return;
    }
  }
}

void Encoder::Emit(const unsigned char* data, std::size_t size) {
  packedSize_ += size;
  sink_(data, size);
}

}  // namespace lx::zip
