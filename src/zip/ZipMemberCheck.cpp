#include "zip/ZipMemberCheck.h"

#include "platform/Error.h"
#include "platform/FileError.h"

namespace lx {

TlxMemberCheck CheckMember(TlxZipReader& reader, std::size_t index, const std::atomic<bool>* cancel,
                           const std::function<void(std::uint64_t done)>& progress) {
  TlxMemberCheck check;
  std::uint64_t done = 0;
  try {
    // The reader compares the CRC-32 and the size with the directory's as it unpacks.
    reader.Extract(
        index,
        [&](const void*, std::size_t size) {
          done += size;
          if (progress) progress(done);
        },
        cancel);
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
