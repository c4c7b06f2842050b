#include "zip/ZipReader.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <numeric>

#include "platform/Error.h"
#include "platform/Utf8.h"
#include "zip/Cp437.h"
#include "zip/WholeDeflate.h"
#include "zip/ZipCancelled.h"
#include "zip/ZipFileSource.h"

namespace lx {

using namespace zip;

namespace {

constexpr std::size_t kChunk = 1024 * 1024;

[[noreturn]] void Damaged(const TlxZipEntry& entry) {
  throw Error("The archive member \"" + entry.name + "\" is damaged");
}

[[noreturn]] void CrcMismatch(const TlxZipEntry& entry) {
  throw Error("CRC-32 mismatch in archive member \"" + entry.name + "\"");
}

// Whether a member is inflated whole. Both sizes come from the archive and may lie; they only
// bound the buffers here, never beyond the whole-member size (and a deflate stream's stored
// blocks, 5 bytes per 64 KiB, plus room), and a lie shows when the inflate does not fill the
// buffer exactly.
bool InflatesWhole(const TlxZipEntry& entry) {
  return entry.uncompressedSize <= kWholeMemberSize &&
         entry.compressedSize <= kWholeMemberSize + kWholeMemberSize / 1024 + 64;
}

// Sequential reads over one region of the archive, through a large buffer; nothing beyond the
// region's end is ever read.
class RegionReader {
 public:
  RegionReader(TlxZipSource& source, std::uint64_t begin, std::uint64_t end)
      : source_(source), pos_(begin), end_(end) {}

  // The next `size` bytes, valid until the next call.
  const unsigned char* Take(std::size_t size) {
    if (size > end_ - pos_) throw Error(kErrRead);
    if (pos_ < bufferedBegin_ || pos_ + size > bufferedEnd_) Fill(size);
    const unsigned char* p = buffer_.data() + (pos_ - bufferedBegin_);
    pos_ += size;
    return p;
  }

  // Whether the next four bytes are `signature`, without taking them.
  bool NextIs(std::uint32_t signature) {
    if (end_ - pos_ < 4) return false;
    const std::uint64_t at = pos_;
    const bool match = Get32(Take(4)) == signature;
    pos_ = at;
    return match;
  }

 private:
  void Fill(std::size_t size) {
    const std::uint64_t want = std::min<std::uint64_t>(std::max(size, kChunk), end_ - pos_);
    buffer_.resize(static_cast<std::size_t>(want));
    source_.ReadAt(pos_, buffer_.data(), buffer_.size());
    bufferedBegin_ = pos_;
    bufferedEnd_ = pos_ + want;
  }

  TlxZipSource& source_;
  std::uint64_t pos_;
  std::uint64_t end_;
  std::vector<unsigned char> buffer_;
  std::uint64_t bufferedBegin_ = 0;
  std::uint64_t bufferedEnd_ = 0;
};

// The Zip64 extended information field holds, in this order, only the values whose ordinary
// field is saturated.
void ApplyZip64Extra(const unsigned char* extra, std::size_t size, std::uint32_t packed32,
                     std::uint32_t raw32, std::uint32_t offset32, TlxZipEntry& entry) {
  while (size >= 4) {
    const std::uint16_t id = Get16(extra);
    const std::uint16_t length = Get16(extra + 2);
    if (length > size - 4) return;
    if (id == kZip64ExtraId) {
      const unsigned char* p = extra + 4;
      std::size_t left = length;
      auto take = [&](std::uint64_t& value) {
        if (left < 8) return;
        value = Get64(p);
        p += 8;
        left -= 8;
      };
      if (raw32 == kMax32) take(entry.uncompressedSize);
      if (packed32 == kMax32) take(entry.compressedSize);
      if (offset32 == kMax32) take(entry.localHeaderOffset);
      return;
    }
    extra += 4 + length;
    size -= 4 + length;
  }
}

// Where a member ends at the least: its local header without name or extra field, then its data.
// Saturates rather than wraps, as Zip64 values may be anything.
std::uint64_t LeastEnd(const TlxZipEntry& entry) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  if (entry.compressedSize > kMax - kLocalHeaderSize) return kMax;
  const std::uint64_t size = kLocalHeaderSize + entry.compressedSize;
  return entry.localHeaderOffset > kMax - size ? kMax : entry.localHeaderOffset + size;
}

struct InflateStream {
  z_stream zs{};
  bool ready = false;
  InflateStream() { ready = inflateInit2(&zs, -MAX_WBITS) == Z_OK; }
  ~InflateStream() {
    if (ready) inflateEnd(&zs);
  }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;
};

}  // namespace

TlxZipReader::TlxZipReader(const std::string& path)
    : TlxZipReader(std::make_unique<TlxZipFileSource>(path)) {}

TlxZipReader::TlxZipReader(std::unique_ptr<TlxZipSource> source) : source_(std::move(source)) {
  if (!source_) throw Error(kErrRead);
  fileSize_ = source_->Size();
  if (fileSize_ == 0) throw Error(kErrStreamRead);
  ReadDirectory();
}

TlxZipReader::~TlxZipReader() = default;

void TlxZipReader::Close() {
  if (source_) source_->Close();
  source_.reset();
}

void TlxZipReader::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
  if (!source_) throw Error(kErrRead);
  if (offset > fileSize_ || size > fileSize_ - offset) throw Error(kErrRead);
  source_->ReadAt(offset, buffer, size);
}

void TlxZipReader::ReadDirectory() {
  // The end record lies within the last 22 + 65,535 bytes (its own size plus the longest
  // comment); the last signature that leaves room for the record wins.
  const std::uint64_t tailSize = std::min<std::uint64_t>(fileSize_, kEndSize + kMaxComment);
  const std::uint64_t tailStart = fileSize_ - tailSize;
  std::vector<unsigned char> tail(static_cast<std::size_t>(tailSize));
  ReadAt(tailStart, tail.data(), tail.size());
  if (tail.size() < kEndSize) throw Error(kErrRead);
  std::size_t at = tail.size() - kEndSize + 1;
  bool found = false;
  while (at-- > 0) {
    if (Get32(tail.data() + at) == kEndSig) {
      found = true;
      break;
    }
  }
  if (!found) throw Error(kErrRead);
  const unsigned char* end = tail.data() + at;
  const std::uint64_t endPos = tailStart + at;
  std::uint64_t count = Get16(end + 10);
  std::uint64_t dirSize = Get32(end + 12);
  std::uint64_t dirOffset = Get32(end + 16);
  std::uint64_t areaEnd = endPos;  // the directory lies before the end records

  bool haveZip64 = false;
  if (endPos >= kZip64LocatorSize) {
    unsigned char locator[kZip64LocatorSize];
    ReadAt(endPos - kZip64LocatorSize, locator, sizeof locator);
    // Only a locator for a single-disk archive counts (disk 0 of 1): the four signature bytes
    // alone may be the tail of the last member's comment.
    if (Get32(locator) == kZip64LocatorSig && Get32(locator + 4) == 0 && Get32(locator + 16) == 1) {
      const std::uint64_t recordPos = Get64(locator + 8);
      if (recordPos > endPos - kZip64LocatorSize ||
          endPos - kZip64LocatorSize - recordPos < kZip64EndSize) {
        throw Error(kErrRead);
      }
      unsigned char record[kZip64EndSize];
      ReadAt(recordPos, record, sizeof record);
      if (Get32(record) != kZip64EndSig) throw Error(kErrRead);
      if (count == kMax16) count = Get64(record + 32);
      if (dirSize == kMax32) dirSize = Get64(record + 40);
      if (dirOffset == kMax32) dirOffset = Get64(record + 48);
      areaEnd = recordPos;
      haveZip64 = true;
    }
  }
  if (dirOffset == kMax32 && !haveZip64) throw Error(kErrRead);
  if (dirOffset > areaEnd) throw Error(kErrRead);
  // A count that cannot fit the directory area is a lie; refuse it before trusting it.
  if (count > (areaEnd - dirOffset) / kCentralHeaderSize) throw Error(kErrRead);
  // A size that is merely wrong is tolerated, as other readers do; one that reaches into or past
  // the end records claims a directory that is not there.
  if (dirSize > areaEnd - dirOffset) throw Error(kErrRead);
  dirOffset_ = dirOffset;

  RegionReader dir(*source_, dirOffset, areaEnd);
  entries_.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    const unsigned char* h = dir.Take(kCentralHeaderSize);
    if (Get32(h) != kCentralHeaderSig) throw Error(kErrCentralSig);
    TlxZipEntry e;
    e.versionMadeBy = Get16(h + 4);
    e.versionNeeded = Get16(h + 6);
    e.flags = Get16(h + 8);
    e.method = Get16(h + 10);
    e.dosDateTime = static_cast<std::uint32_t>(Get16(h + 14)) << 16 | Get16(h + 12);
    e.crc = Get32(h + 16);
    const std::uint32_t packed32 = Get32(h + 20);
    const std::uint32_t raw32 = Get32(h + 24);
    const std::uint16_t nameLength = Get16(h + 28);
    const std::uint16_t extraLength = Get16(h + 30);
    const std::uint16_t commentLength = Get16(h + 32);
    e.externalAttributes = Get32(h + 38);
    const std::uint32_t offset32 = Get32(h + 42);
    e.compressedSize = packed32;
    e.uncompressedSize = raw32;
    e.localHeaderOffset = offset32;

    const unsigned char* rest = dir.Take(std::size_t{nameLength} + extraLength + commentLength);
    const std::string_view rawName(reinterpret_cast<const char*>(rest), nameLength);
    e.name = (e.flags & kFlagUtf8) != 0 ? std::string(rawName) : Cp437ToUtf8(rawName);
    ApplyZip64Extra(rest + nameLength, extraLength, packed32, raw32, offset32, e);
    entries_.push_back(std::move(e));
  }
  // A count smaller than the directory (damaged or doctored) would make the members it leaves
  // out vanish from every listing, check and import without a word.
  if (dir.NextIs(kCentralHeaderSig)) throw Error(kErrUncountedMembers);
  CheckMemberRanges();
}

void TlxZipReader::CheckMemberRanges() {
  // A directory that lists the same bytes under many names makes a few kilobytes inflate to
  // gigabytes, and an import write them again and again. Each member therefore owns the bytes
  // from its local header up to the next member's local header, or up to the directory.
  std::vector<std::size_t> order(entries_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Ties keep directory order, so an error names the same two members every time.
  std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    const std::uint64_t offsetA = entries_[a].localHeaderOffset;
    const std::uint64_t offsetB = entries_[b].localHeaderOffset;
    return offsetA != offsetB ? offsetA < offsetB : a < b;
  });
  next_.assign(entries_.size(), kNoNext);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const TlxZipEntry& entry = entries_[order[k]];
    const std::uint64_t leastEnd = LeastEnd(entry);
    if (leastEnd > fileSize_) throw Error(kErrRead);
    if (k + 1 < order.size()) {
      const TlxZipEntry& following = entries_[order[k + 1]];
      if (leastEnd > following.localHeaderOffset) {
        throw Error(OverlapError(entry.name, following.name));
      }
      next_[order[k]] = order[k + 1];
    }
    if (leastEnd > dirOffset_) throw Error(DirectoryOverlapError(entry.name));
  }
}

std::optional<std::size_t> TlxZipReader::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (platform::EqualsIgnoringAsciiCase(entries_[i].name, name)) return i;
  }
  return std::nullopt;
}

TlxZipReadability TlxZipReader::Readability(std::size_t index) const {
  const TlxZipEntry& entry = entries_.at(index);
  if ((entry.flags & kFlagEncrypted) != 0) return TlxZipReadability::Encrypted;
  if (entry.method != static_cast<std::uint16_t>(Method::Stored) &&
      entry.method != static_cast<std::uint16_t>(Method::Deflate)) {
    return TlxZipReadability::UnsupportedMethod;
  }
  return TlxZipReadability::Readable;
}

std::uint64_t TlxZipReader::DataStart(std::size_t index) {
  const TlxZipEntry& entry = entries_.at(index);
  unsigned char local[kLocalHeaderSize];
  ReadAt(entry.localHeaderOffset, local, sizeof local);
  if (Get32(local) != kLocalHeaderSig) throw Error(kErrLocalSig);
  // The local name and extra may differ from the central ones (Zip64 sizes, timestamps); only
  // their lengths matter here. The sizes are the directory's, which also covers data descriptors.
  const std::uint64_t start =
      entry.localHeaderOffset + kLocalHeaderSize + Get16(local + 26) + Get16(local + 28);
  // Only now are the local name and extra lengths known: they too must leave the data inside the
  // member's own bytes.
  const std::size_t next = next_.at(index);
  const std::uint64_t limit = next == kNoNext ? dirOffset_ : entries_[next].localHeaderOffset;
  if (start > limit || entry.compressedSize > limit - start) {
    if (next == kNoNext) throw Error(DirectoryOverlapError(entry.name));
    throw Error(OverlapError(entry.name, entries_[next].name));
  }
  return start;
}

namespace {

// Lends the reader's own buffer and hands each filled piece to a Sink.
class LendingSink : public TlxZipReader::BufferSink {
 public:
  LendingSink(std::vector<unsigned char>& buffer, const TlxZipReader::Sink& sink)
      : buffer_(buffer), sink_(sink) {}
  std::vector<unsigned char> Borrow() override { return std::move(buffer_); }
  void Return(std::vector<unsigned char> buffer, std::size_t size) override {
    buffer_ = std::move(buffer);
    if (size > 0) sink_(buffer_.data(), size);
  }

 private:
  std::vector<unsigned char>& buffer_;
  const TlxZipReader::Sink& sink_;
};

}  // namespace

void TlxZipReader::Extract(std::size_t index, const Sink& sink, const std::atomic<bool>* cancel) {
  if (outBuffer_.size() != kChunk) outBuffer_.resize(kChunk);
  LendingSink lending(outBuffer_, sink);
  Extract(index, lending, cancel);
}

void TlxZipReader::Extract(std::size_t index, BufferSink& sink, const std::atomic<bool>* cancel) {
  if (!source_) throw Error(kErrRead);
  const TlxZipEntry& entry = entries_.at(index);
  switch (Readability(index)) {
    case TlxZipReadability::Encrypted:
      throw Error(kErrEncrypted);
    case TlxZipReadability::UnsupportedMethod:
      throw Error(kErrMethod);
    case TlxZipReadability::Readable:
      break;
  }
  const std::uint64_t start = DataStart(index);
  if (entry.method == static_cast<std::uint16_t>(Method::Stored)) {
    ExtractStored(entry, start, sink, cancel);
  } else {
    ExtractDeflated(entry, start, sink, cancel);
  }
}

void TlxZipReader::ExtractStored(const TlxZipEntry& entry, std::uint64_t start, BufferSink& sink,
                                 const std::atomic<bool>* cancel) {
  if (entry.compressedSize != entry.uncompressedSize) Damaged(entry);
  std::uint64_t at = start;
  std::uint64_t left = entry.compressedSize;
  std::uint32_t crc = 0;
  while (left > 0) {
    ThrowIfCancelled(cancel);
    std::vector<unsigned char> buffer = sink.Borrow();
    const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
    ReadAt(at, buffer.data(), step);
    at += step;
    crc = Crc32(crc, buffer.data(), step);
    sink.Return(std::move(buffer), step);
    left -= step;
  }
  if (crc != entry.crc) CrcMismatch(entry);
}

void TlxZipReader::InflateWhole(const TlxZipEntry& entry, std::uint64_t start, BufferSink& sink,
                                const std::atomic<bool>* cancel) {
  ThrowIfCancelled(cancel);
  const auto inSize = static_cast<std::size_t>(entry.compressedSize);
  const auto outSize = static_cast<std::size_t>(entry.uncompressedSize);
  if (inBuffer_.size() < inSize) inBuffer_.resize(inSize);
  ReadAt(start, inBuffer_.data(), inSize);
  if (!decompressor_) decompressor_ = std::make_unique<WholeDecompressor>();
  std::vector<unsigned char> out = sink.Borrow();
  if (out.size() < outSize) {
    // Inflated here first and lent out in pieces: the copy costs far less than the inflate.
    sink.Return(std::move(out), 0);
    wholeBuffer_.resize(outSize);
    if (!decompressor_->Inflate(inBuffer_.data(), inSize, wholeBuffer_.data(), outSize)) {
      Damaged(entry);
    }
    if (Crc32(0, wholeBuffer_.data(), outSize) != entry.crc) CrcMismatch(entry);
    LendWhole(outSize, sink, cancel);
    return;
  }
  // Straight into the lent buffer; nothing reaches the sink unless the member is sound.
  const bool sound = decompressor_->Inflate(inBuffer_.data(), inSize, out.data(), outSize);
  const bool crcMatches = sound && Crc32(0, out.data(), outSize) == entry.crc;
  sink.Return(std::move(out), crcMatches ? outSize : 0);
  if (!sound) Damaged(entry);
  if (!crcMatches) CrcMismatch(entry);
}

void TlxZipReader::LendWhole(std::size_t size, BufferSink& sink, const std::atomic<bool>* cancel) {
  std::size_t at = 0;
  while (at < size) {
    ThrowIfCancelled(cancel);
    std::vector<unsigned char> buffer = sink.Borrow();
    const std::size_t step = std::min(size - at, buffer.size());
    std::copy_n(wholeBuffer_.data() + at, step, buffer.data());
    sink.Return(std::move(buffer), step);
    at += step;
  }
}

void TlxZipReader::ExtractDeflated(const TlxZipEntry& entry, std::uint64_t start, BufferSink& sink,
                                   const std::atomic<bool>* cancel) {
  if (InflatesWhole(entry)) {
    InflateWhole(entry, start, sink, cancel);
    return;
  }
  // A member inflated whole may have left the buffer at its own, smaller size.
  if (inBuffer_.size() < kChunk) inBuffer_.resize(kChunk);
  InflateStream stream;
  if (!stream.ready) Damaged(entry);
  z_stream& zs = stream.zs;
  std::uint64_t at = start;
  std::uint64_t inLeft = entry.compressedSize;
  std::uint64_t written = 0;
  std::uint32_t crc = 0;
  for (;;) {
    // One round reads or inflates at most a mebibyte, so a cancel is seen within milliseconds.
    ThrowIfCancelled(cancel);
    if (zs.avail_in == 0 && inLeft > 0) {
      const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(inLeft, inBuffer_.size()));
      ReadAt(at, inBuffer_.data(), step);
      at += step;
      inLeft -= step;
      zs.next_in = inBuffer_.data();
      zs.avail_in = static_cast<uInt>(step);
    }
    std::vector<unsigned char> out = sink.Borrow();
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size(), kChunk));
    const std::size_t room = zs.avail_out;
    const int rc = inflate(&zs, Z_NO_FLUSH);
    const std::size_t produced = room - zs.avail_out;
    if (produced > 0) {
      if (produced > entry.uncompressedSize - written) Damaged(entry);
      crc = Crc32(crc, out.data(), produced);
      written += produced;
    }
    sink.Return(std::move(out), produced);
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK && rc != Z_BUF_ERROR) Damaged(entry);
    // Every compressed byte is used and the stream has not ended: it is cut short.
    if (produced == 0 && zs.avail_in == 0 && inLeft == 0) Damaged(entry);
  }
  if (written != entry.uncompressedSize) Damaged(entry);
  if (crc != entry.crc) CrcMismatch(entry);
}

void TlxZipReader::ExtractTo(std::size_t index, platform::File& out,
                             const std::atomic<bool>* cancel) {
  Extract(
      index, [&out](const void* data, std::size_t size) { out.Write(data, size); }, cancel);
}

std::string TlxZipReader::Read(std::size_t index) {
  std::string data;
  // The declared size is only a hint: a hostile archive may declare anything.
  data.reserve(static_cast<std::size_t>(
      std::min<std::uint64_t>(entries_.at(index).uncompressedSize, 16 * kChunk)));
  Extract(index, [&data](const void* p, std::size_t size) {
    data.append(static_cast<const char*>(p), size);
  });
  return data;
}

std::string TlxZipReader::Read(std::string_view name) {
  const auto index = IndexOf(name);
  if (!index) throw Error(kErrNotFound);
  return Read(*index);
}

}  // namespace lx
