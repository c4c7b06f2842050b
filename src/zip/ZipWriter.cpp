/*
 * Builds an archive front to back. Adding a member appends a provisional local header and then the
 * encoded bytes. CompleteEntry patches the header in place with the final CRC and sizes and only
 * then remembers the entry. Close turns the remembered entries into the central directory and end
 * records. The member-adding paths share one discipline: refusals come before anything is written
 * and leave the writer usable, while an exception after that point passes through Fail and ends
 * its use.
 */
#include "zip/ZipWriter.h"

#include <chrono>

#include "platform/Error.h"
#include "platform/PathParts.h"
#include "zip/ZipCancelled.h"
#include "zip/ZipEncoder.h"
#include "zip/ZipOutput.h"

namespace lx {

using namespace zip;

namespace {

// This is also the step at which a file read looks for a cancel and reports progress: a 10 MiB
// file read in full chunks reports ten times.
constexpr std::size_t kReadChunk = 1024 * 1024;

}  // namespace

// The defaults, the current time and no attributes, stand when the listing yields no entry whose
// name equals the path's last part byte for byte. A file that cannot be found is therefore not an
// error here; opening it is what fails.
TlxZipSourceInfo TlxZipWriter::SourceInfoOf(const std::string& path) {
  TlxZipSourceInfo info;
  info.lastWriteUtc = std::chrono::system_clock::now();
  const std::string name = platform::LastPart(path);
  platform::FolderEnumeration listing(path);
  platform::DirEntry found;
  while (listing.Next(found)) {
    if (found.name == name) {
      info.lastWriteUtc = found.lastWriteUtc;
      info.attributes = found.attr;
      break;
    }
  }
  return info;
}

namespace {

// Replaces a value too large for its 32-bit field by the marker that sends a reader to the Zip64
// record.
std::uint32_t Field32(std::uint64_t value) {
  return value > kLargest32 ? kMax32 : static_cast<std::uint32_t>(value);
}

}  // namespace

TlxZipWriter::TlxZipWriter(const std::string& path, platform::File::Mode mode)
    : TlxZipWriter(std::make_unique<platform::File>(path, mode)) {}

TlxZipWriter::TlxZipWriter(std::unique_ptr<platform::File> file)
    : output_(std::make_unique<Output>(std::move(file))), encoder_(std::make_unique<Encoder>()) {}

TlxZipWriter::~TlxZipWriter() {
  try {
    // Returns at once if the archive was closed before, so an explicit Close followed by
    // destruction writes the directory once.
    Close();
  } catch (...) {
    // A destructor cannot report; whoever needs the outcome calls Close first.
  }
}

// Runs outside the callers' try blocks, so a refusal here does not mark the writer broken. The
// broken state is tested first because it outlives Close: such a writer goes on naming the
// original failure instead of merely saying that it is closed.
void TlxZipWriter::CheckCanAdd(const std::string& entryName) const {
  if (broken_) {
    throw Error(std::string(kErrWrite) + ": the archive is incomplete after an earlier failure (" +
                failure_ + ")");
  }
  if (!output_) throw Error(std::string(kErrWrite) + ": the archive is closed");
  if (entries_.size() >= kMaxEntries) throw Error(kErrTooManyFiles);
  // A name the 16-bit length field cannot hold cannot be written.
  if (entryName.size() > kMax16) throw Error(kErrWrite);
}

void TlxZipWriter::AddFile(const std::string& sourcePath, const std::string& entryName,
                           Method method) {
  CheckCanAdd(entryName);
  AddFile(sourcePath, entryName, method, SourceInfoOf(sourcePath));
}

void TlxZipWriter::AddFile(const std::string& sourcePath, const std::string& entryName,
                           Method method, const TlxZipSourceInfo& info) {
  CheckCanAdd(entryName);
  // Opening the source may fail (missing, locked); the archive is untouched then.
  platform::File source(sourcePath, platform::File::Mode::Read);
  // Serves as the upper bound that decides the header layout. A file that grows while it is read
  // is still accepted as long as its final sizes fit the layout chosen.
  const auto sizeAtOpen = static_cast<std::uint64_t>(source.Size());
  // Allocated by the first file and reused by later ones; a writer fed only from memory never
  // needs it.
  if (readBuffer_.empty()) readBuffer_.resize(kReadChunk);
  try {
    Entry entry = BeginEntry(entryName, method, info, sizeAtOpen);
    std::int64_t position = 0;
    for (;;) {
      // Checked before the read that finds the end as well, so a cancel can still stop a member
      // whose bytes have all been fed.
      ThrowIfCancelled(cancel_);
      const std::size_t got = source.Read(readBuffer_.data(), readBuffer_.size());
      if (got == 0) break;
      encoder_->Feed(readBuffer_.data(), got);
      position += static_cast<std::int64_t>(got);
      // Called inside the try block: an exception from the callback leaves the member half written
      // and so breaks the writer too.
      if (progress_) progress_(sourcePath, position);
    }
    FinishEntry(std::move(entry));
  } catch (...) {
    Fail();
    throw;
  }
}

void TlxZipWriter::AddBuffer(std::string_view data, const std::string& entryName, Method method) {
  AddBuffer(data, entryName, method, TlxZipSourceInfo{std::chrono::system_clock::now(), 0});
}

void TlxZipWriter::AddBuffer(std::string_view data, const std::string& entryName, Method method,
                             const TlxZipSourceInfo& info) {
  CheckCanAdd(entryName);
  try {
    Entry entry = BeginEntry(entryName, method, info, data.size());
    encoder_->Feed(data.data(), data.size());
    FinishEntry(std::move(entry));
  } catch (...) {
    Fail();
    throw;
  }
}

// Bypasses encoder_: the bytes go to the output as they come, so they must already be in the form
// `method` names. The returned totals go into the headers unchecked against what was appended, and
// `produce` must have handed over its last byte before it returns.
void TlxZipWriter::AddEncoded(const std::string& entryName, Method method,
                              const TlxZipSourceInfo& info, std::uint64_t rawBound,
                              const std::function<EncodedTotals(const PutEncoded&)>& produce) {
  CheckCanAdd(entryName);
  try {
    Entry entry = StartEntry(entryName, method, info, rawBound);
    const EncodedTotals totals =
        produce([this](const void* data, std::size_t size) { output_->Append(data, size); });
    CompleteEntry(std::move(entry), totals);
  } catch (...) {
    Fail();
    throw;
  }
}

TlxZipWriter::Entry TlxZipWriter::BeginEntry(const std::string& entryName, Method method,
                                             const TlxZipSourceInfo& info, std::uint64_t rawBound) {
  Entry e = StartEntry(entryName, method, info, rawBound);
  // Started after the header is out, so the first encoded byte lands right behind it. It gets the
  // method as settled in the entry, not as requested, to agree with the header.
  encoder_->Begin(e.method, [this](const unsigned char* data, std::size_t size) {
    output_->Append(data, size);
  });
  return e;
}

TlxZipWriter::Entry TlxZipWriter::StartEntry(const std::string& entryName, Method method,
                                             const TlxZipSourceInfo& info, std::uint64_t rawBound) {
  Entry e;
  e.name = entryName;
  e.method = method == Method::Stored ? Method::Stored : Method::Deflate;
  e.dosDateTime = DosDateTimeFromUtc(info.lastWriteUtc);
  e.attributes = info.attributes;
  // Taken before the header is appended, since both the later patch and the central directory need
  // the header's start.
  e.offset = output_->Position();
  // The local header cannot grow once data follows it, so room for the Zip64 sizes is made now
  // whenever the member could outgrow the 32-bit fields.
  const std::uint64_t packedBound =
      e.method == Method::Deflate ? Encoder::DeflateBound(rawBound) : rawBound;
  e.localZip64 = rawBound > kLargest32 || packedBound > kLargest32;
  // CRC and sizes are still zero here. What counts is the length, which depends only on the name
  // and localZip64, so the patched header covers exactly these bytes.
  const std::string header = LocalHeader(e);
  output_->Append(header.data(), header.size());
  return e;
}

void TlxZipWriter::FinishEntry(Entry entry) {
  // Must precede reading the totals, because a deflate stream puts out its last bytes only when it
  // is ended.
  encoder_->Finish();
  CompleteEntry(std::move(entry), {encoder_->Crc(), encoder_->RawSize(), encoder_->PackedSize()});
}

void TlxZipWriter::CompleteEntry(Entry entry, const EncodedTotals& totals) {
  entry.crc = totals.crc;
  entry.rawSize = totals.rawSize;
  entry.packedSize = totals.packedSize;
  if (!entry.localZip64 && (entry.rawSize > kLargest32 || entry.packedSize > kLargest32)) {
    // The source grew past what its size promised while it was read.
    throw Error(kErrWrite);
  }
  output_->Patch(entry.offset, LocalHeader(entry));
  // Comes after the patch, so the directory and Written list only members whose local header is
  // final.
  entries_.push_back(std::move(entry));
}

// The offset alone can demand it: a 10-byte member starting 5 GiB into the archive needs Zip64 in
// the directory, though not in its local header.
bool TlxZipWriter::CentralNeedsZip64(const Entry& e) {
  return e.rawSize > kLargest32 || e.packedSize > kLargest32 || e.offset > kLargest32;
}

std::uint16_t TlxZipWriter::VersionOf(const Entry& e) {
  return e.localZip64 || CentralNeedsZip64(e) ? kVersionZip64 : kVersionDefault;
}

std::string TlxZipWriter::LocalHeader(const Entry& e) const {
  std::string out;
  // The 20 is the whole Zip64 field: 2 bytes of id, 2 of length and two 8-byte sizes.
  out.reserve(kLocalHeaderSize + e.name.size() + 20);
  RecordBuilder r(out);
  r.U32(kLocalHeaderSig)
      .U16(VersionOf(e))
      .U16(kFlagUtf8)
      .U16(static_cast<std::uint16_t>(e.method))
      .U32(e.dosDateTime)
      .U32(e.crc);
  if (e.localZip64) {
    r.U32(kMax32).U32(kMax32);
  } else {
    r.U32(static_cast<std::uint32_t>(e.packedSize)).U32(static_cast<std::uint32_t>(e.rawSize));
  }
  r.U16(static_cast<std::uint16_t>(e.name.size())).U16(e.localZip64 ? 20 : 0).Bytes(e.name);
  // The order is reversed here: the fixed fields hold packed then raw, the Zip64 field raw then
  // packed.
  if (e.localZip64) r.U16(kZip64ExtraId).U16(16).U64(e.rawSize).U64(e.packedSize);
  return out;
}

std::string TlxZipWriter::CentralHeader(const Entry& e) const {
  // Only the values whose own field overflows go into the Zip64 field, in APPNOTE order; an
  // uncompressed size that overflows takes the compressed size with it.
  const bool rawBig = e.rawSize > kLargest32;
  const bool packedBig = rawBig || e.packedSize > kLargest32;
  const bool offsetBig = e.offset > kLargest32;
  std::string extra;
  RecordBuilder x(extra);
  // With 5 GiB raw, 1 GiB packed and a small offset, this gives 16 bytes, and the header states 20
  // with id and length. With only the offset too large, it is 8 and 12.
  if (rawBig) x.U64(e.rawSize);
  if (packedBig) x.U64(e.packedSize);
  if (offsetBig) x.U64(e.offset);

  std::string out;
  out.reserve(kCentralHeaderSize + e.name.size() + 28);
  RecordBuilder r(out);
  const std::uint16_t version = VersionOf(e);
  r.U32(kCentralHeaderSig)
      .U16(version)  // high byte 0: MS-DOS attributes
      .U16(version)
      .U16(kFlagUtf8)
      .U16(static_cast<std::uint16_t>(e.method))
      .U32(e.dosDateTime)
      .U32(e.crc)
      .U32(packedBig ? kMax32 : static_cast<std::uint32_t>(e.packedSize))
      .U32(rawBig ? kMax32 : static_cast<std::uint32_t>(e.rawSize))
      .U16(static_cast<std::uint16_t>(e.name.size()))
      .U16(static_cast<std::uint16_t>(extra.empty() ? 0 : extra.size() + 4))
      .U16(0)  // comment
      .U16(0)  // disk number start
      .U16(0)  // internal attributes
      .U32(e.attributes)
      .U32(offsetBig ? kMax32 : static_cast<std::uint32_t>(e.offset))
      .Bytes(e.name);
  if (!extra.empty())
    r.U16(kZip64ExtraId).U16(static_cast<std::uint16_t>(extra.size())).Bytes(extra);
  return out;
}

void TlxZipWriter::Close() {
  if (!output_) return;
  if (broken_) {
    output_->Abandon();
    output_.reset();
    return;
  }
  try {
    const std::uint64_t dirOffset = output_->Position();
    bool zip64 = false;
    for (const Entry& e : entries_) {
      const std::string header = CentralHeader(e);
      output_->Append(header.data(), header.size());
      zip64 = zip64 || VersionOf(e) == kVersionZip64;
    }
    const std::uint64_t dirEnd = output_->Position();
    // The end of the directory is its offset plus its size, so this one test covers both values.
    zip64 = zip64 || dirEnd > kMax32;
    WriteEndRecords(dirOffset, dirEnd - dirOffset, zip64);
    output_->Close();
  } catch (...) {
    // Dropping the output makes a later Close, the destructor's included, return at once instead
    // of writing a second directory.
    output_->Abandon();
    output_.reset();
    throw;
  }
  output_.reset();
}

std::vector<TlxZipWrittenMember> TlxZipWriter::Written() const {
  std::vector<TlxZipWrittenMember> written;
  written.reserve(entries_.size());
  for (const Entry& e : entries_) {
    written.push_back({e.name, e.method, e.crc, e.rawSize, e.packedSize});
  }
  return written;
}

void TlxZipWriter::WriteEndRecords(std::uint64_t dirOffset, std::uint64_t dirSize, bool zip64) {
  const auto count = static_cast<std::uint64_t>(entries_.size());
  std::string out;
  RecordBuilder r(out);
  if (zip64) {
    // Nothing of `out` has been appended yet, so this is where the Zip64 end record will start;
    // the locator needs it.
    const std::uint64_t recordOffset = output_->Position();
    // The size field leaves out the signature and itself, 12 bytes: of the 56 written here it
    // counts 44.
    r.U32(kZip64EndSig)
        .U64(kZip64EndSize - 12)
        .U16(kVersionDefault)
        .U16(kVersionDefault)
        .U32(0)  // this disk
        .U32(0)  // disk of the directory
        .U64(count)
        .U64(count)
        .U64(dirSize)
        .U64(dirOffset);
    r.U32(kZip64LocatorSig).U32(0).U64(recordOffset).U32(1);
  }
  // The casts lose nothing, as CheckCanAdd keeps the count within 16 bits.
  r.U32(kEndSig)
      .U16(0)
      .U16(0)
      .U16(static_cast<std::uint16_t>(count))
      .U16(static_cast<std::uint16_t>(count))
      .U32(Field32(dirSize))
      .U32(dirOffset > kMax32 ? kMax32 : static_cast<std::uint32_t>(dirOffset))
      .U16(0);
  output_->Append(out.data(), out.size());
}

// Must be called from within a catch block: the bare throw re-raises the current exception to
// learn its type, and without one the program would terminate. The flag is set first, so it holds
// even if copying the message fails.
void TlxZipWriter::Fail() {
  broken_ = true;
  try {
    throw;
  } catch (const std::exception& e) {
    failure_ = e.what();
  } catch (...) {
    failure_ = "unknown error";
  }
}

}  // namespace lx
