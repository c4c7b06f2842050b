#include "zip/ZipEncoder.h"

#include <algorithm>
#include <utility>

#include "zip/BlockDeflater.h"
#include "zip/WholeDeflate.h"

namespace lx::zip {

namespace {
// The deflate window: what a block may refer back to in the data before it.
constexpr std::size_t kWindow = 32 * 1024;
}  // namespace

Encoder::Encoder() = default;

Encoder::~Encoder() = default;

std::uint64_t Encoder::DeflateBound(std::uint64_t rawSize) {
  return rawSize + (rawSize >> 12) + (rawSize >> 14) + (rawSize >> 25) + 64;
}

void Encoder::Begin(Method method, Sink sink) {
  method_ = method;
  sink_ = std::move(sink);
  crc_ = 0;
  rawSize_ = 0;
  packedSize_ = 0;
  whole_.clear();
  inBlocks_ = false;
  block_.clear();
  dictionary_.clear();
  if (blocksSubmitted_ && deflater_) deflater_->Discard();
  blocksSubmitted_ = false;
}

void Encoder::Feed(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  crc_ = Crc32(crc_, p, size);
  rawSize_ += size;
  if (method_ != Method::Deflate) {
    Emit(p, size);
    return;
  }
  if (!inBlocks_ && size <= kWholeMemberSize - whole_.size()) {
    whole_.insert(whole_.end(), p, p + size);
    return;
  }
  if (!inBlocks_) {
    // Too large to hold whole after all: what was gathered goes first, in the blocks it would
    // have had if the member had been known to be large, so the bytes stay the same.
    inBlocks_ = true;
    block_.reserve(kBlockSize);
    FeedBlocks(whole_.data(), whole_.size());
    whole_.clear();
  }
  FeedBlocks(p, size);
}

void Encoder::FeedBlocks(const unsigned char* p, std::size_t size) {
  while (size > 0) {
    // A full block goes only once more data shows it is not the member's last.
    if (block_.size() == kBlockSize) SubmitBlock();
    const std::size_t take = std::min(size, kBlockSize - block_.size());
    block_.insert(block_.end(), p, p + take);
    p += take;
    size -= take;
  }
}

void Encoder::SubmitBlock() {
  if (!deflater_) deflater_ = std::make_unique<BlockDeflater>();
  std::vector<unsigned char> next;
  next.reserve(kBlockSize);
  std::vector<unsigned char> dictionary(block_.end() - std::min(block_.size(), kWindow),
                                        block_.end());
  deflater_->Submit(std::exchange(block_, std::move(next)), std::exchange(dictionary_, dictionary),
                    false,
                    [this](const unsigned char* data, std::size_t size) { Emit(data, size); });
  blocksSubmitted_ = true;
}

void Encoder::Finish() {
  if (method_ != Method::Deflate) return;
  const auto emit = [this](const unsigned char* data, std::size_t size) { Emit(data, size); };
  if (inBlocks_) {
    // More than the whole-member size was fed, so the first blocks are already submitted.
    deflater_->Submit(std::move(block_), std::move(dictionary_), true, emit);
    deflater_->Drain(emit);
    blocksSubmitted_ = false;
    inBlocks_ = false;
  } else {
    if (!compressor_) compressor_ = std::make_unique<WholeCompressor>();
    const std::vector<unsigned char> out = compressor_->Deflate(whole_.data(), whole_.size());
    Emit(out.data(), out.size());
  }
  whole_.clear();
  block_.clear();
  dictionary_.clear();
}

void Encoder::Emit(const unsigned char* data, std::size_t size) {
  packedSize_ += size;
  sink_(data, size);
}

}  // namespace lx::zip
