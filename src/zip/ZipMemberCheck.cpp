#include "zip/ZipMemberCheck.h"

#include <algorithm>
#include <vector>

#include "platform/Error.h"
#include "platform/FileError.h"
#include "zip/WholeDeflate.h"

namespace lx {

namespace {

// Reads of the archive as large as the members allow: the check reads a copy just written, its
// cache dropped, from a drive that may be slow per request. A member inflated whole goes straight
// into the buffer, uncopied.
constexpr std::uint64_t kCheckBuffer = zip::kWholeMemberSize;

class CountingSink : public TlxZipReader::BufferSink {
 public:
  CountingSink(std::uint64_t declaredSize, const std::function<void(std::uint64_t done)>& progress)
      // The declared size may lie; it only makes the buffer smaller than the bound.
      : buffer_(static_cast<std::size_t>(std::clamp<std::uint64_t>(declaredSize, 1, kCheckBuffer))),
        progress_(progress) {}
  std::vector<unsigned char> Borrow() override { return std::move(buffer_); }
  void Return(std::vector<unsigned char> buffer, std::size_t size) override {
    buffer_ = std::move(buffer);
    done_ += size;
    if (size > 0 && progress_) progress_(done_);
  }

 private:
  std::vector<unsigned char> buffer_;
  const std::function<void(std::uint64_t done)>& progress_;
  std::uint64_t done_ = 0;
};

}  // namespace

TlxMemberCheck CheckMember(TlxZipReader& reader, std::size_t index, const std::atomic<bool>* cancel,
                           const std::function<void(std::uint64_t done)>& progress) {
  TlxMemberCheck check;
  try {
    // The reader compares the CRC-32 and the size with the directory's as it unpacks.
    CountingSink sink(reader.Entry(index).uncompressedSize, progress);
    reader.Extract(index, sink, cancel);
  } catch (const platform::FileError& e) {
    check.condition = TlxMemberCondition::ReadFailed;
    check.detail = e.what();
    check.cause = e.Cause();
  } catch (const Error& e) {
    check.condition = TlxMemberCondition::Damaged;
    check.detail = e.what();
  }
  return check;
}

}  // namespace lx
