#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "zip/WholeDeflate.h"
#include "zip/ZipEncoder.h"

namespace lx::zip {
namespace {

// Text whose repeats reach far back: a block deflated without the data before it would lose them.
std::string LongText(std::size_t size) {
  std::string text;
  std::uint32_t seed = 1;
  std::vector<std::string> lines;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1103515245u + 12345u;
    lines.push_back("song " + std::to_string(seed % 100000) + " verse " + std::to_string(i) +
                    " | Amazing grace, how sweet the sound\r\n");
  }
  while (text.size() < size) {
    seed = seed * 1103515245u + 12345u;
    text += lines[(seed >> 8) % lines.size()];
  }
  text.resize(size);
  return text;
}

std::string Inflate(const std::string& packed, std::size_t rawSize) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, -MAX_WBITS), Z_OK);
  std::string out(rawSize + 1, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&stream, Z_FINISH);
  EXPECT_EQ(rc, Z_STREAM_END) << "not one complete deflate stream";
  EXPECT_EQ(stream.avail_in, 0u) << "bytes after the stream's end";
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

// What one zlib stream over the whole member gives, the size the blocks are held to.
std::size_t SingleStreamSize(const std::string& raw) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::vector<unsigned char> out(deflateBound(&stream, static_cast<uLong>(raw.size())));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  stream.avail_in = static_cast<uInt>(raw.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  const std::size_t size = stream.total_out;
  deflateEnd(&stream);
  return size;
}

std::string Encode(Encoder& encoder, const std::string& raw, std::size_t feedSize) {
  std::string packed;
  encoder.Begin(Method::Deflate, [&](const unsigned char* data, std::size_t size) {
    packed.append(reinterpret_cast<const char*>(data), size);
  });
  for (std::size_t at = 0; at < raw.size(); at += feedSize) {
    encoder.Feed(raw.data() + at, std::min(feedSize, raw.size() - at));
  }
  encoder.Finish();
  EXPECT_EQ(encoder.PackedSize(), packed.size());
  EXPECT_EQ(encoder.RawSize(), raw.size());
  EXPECT_EQ(encoder.Crc(),
            crc32(0, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uInt>(raw.size())));
  return packed;
}

// A member, deflated whole or in many blocks, is one standard stream holding the member, about as
// small as one zlib stream over the whole, and the same bytes however it is fed: one that passes
// the whole-member size in the middle of a feed goes to the blocks with what was gathered.
TEST(BlockDeflate, ManyBlocksMakeOneStreamAsSmallAsASingleOne) {
  const std::size_t sizes[] = {0,
                               1,
                               Encoder::kBlockSize,
                               Encoder::kBlockSize + 1,
                               kWholeMemberSize,
                               kWholeMemberSize + 1,
                               9 * Encoder::kBlockSize + 12345};
  for (std::size_t size : sizes) {
    SCOPED_TRACE(size);
    const std::string raw = LongText(size);
    Encoder encoder;
    const std::string packed = Encode(encoder, raw, 300000);
    EXPECT_EQ(Inflate(packed, raw.size()), raw);
    EXPECT_LE(packed.size(), SingleStreamSize(raw) * 101 / 100 + 16);
    Encoder other;
    EXPECT_EQ(Encode(other, raw, Encoder::kBlockSize), packed);
  }
}

// A member abandoned half way (the archive's write failed) leaves nothing behind for the next.
TEST(BlockDeflate, TheMemberAfterAnAbandonedOneIsClean) {
  const std::string raw = LongText(12 * Encoder::kBlockSize);
  Encoder encoder;
  std::size_t emitted = 0;
  encoder.Begin(Method::Deflate, [&](const unsigned char*, std::size_t size) {
    emitted += size;
    throw std::runtime_error("disk full");
  });
  EXPECT_THROW(
      {
        for (std::size_t at = 0; at < raw.size(); at += Encoder::kBlockSize) {
          encoder.Feed(raw.data() + at, Encoder::kBlockSize);
        }
        encoder.Finish();
      },
      std::runtime_error);
  EXPECT_GT(emitted, 0u);
  const std::string next = LongText(3 * Encoder::kBlockSize + 7);
  EXPECT_EQ(Inflate(Encode(encoder, next, 65536), next.size()), next);
}

}  // namespace
}  // namespace lx::zip
