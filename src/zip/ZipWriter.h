#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "zip/ZipFormat.h"

namespace lx {

namespace zip {
class Encoder;
class Output;
}  // namespace zip

// What a member records about its source: the last-write time and the Windows attribute bits.
struct TlxZipSourceInfo {
  platform::FileTime lastWriteUtc{};
  std::uint32_t attributes = 0;
};

// A member as the writer wrote it: what a reader of the finished archive must find.
struct TlxZipWrittenMember {
  std::string name;
  zip::Method method = zip::Method::Stored;
  std::uint32_t crc = 0;
  std::uint64_t rawSize = 0;
  std::uint64_t packedSize = 0;
};

// Writes a new ZIP archive member by member, streaming: each source is read once in large
// chunks, and neither a member nor the archive is ever held whole in memory. The layout is the
// profile archive's: UTF-8 names (flag bit 11), no data descriptors (each local header is
// rewritten with the final CRC and sizes), Zip64 fields only where a value needs them, Zip64 end
// records only when the archive needs them, and at most 65,535 members.
//
// Failures raise lx::Error. A failure inside a member leaves the writer unusable: every later
// call is refused with the container's write error, and closing it only closes the file, which
// the caller is expected to delete. A cancel seen while a file is read (see SetCancel) raises
// TlxZipCancelled and leaves the writer unusable in the same way: the member is half written.
class TlxZipWriter {
 public:
  // Called after every read from a source file with the bytes read from it so far.
  using Progress = std::function<void(const std::string& sourcePath, std::int64_t position)>;
  using Method = zip::Method;

  // Creates the archive file (replacing or refusing an existing one, as `mode` says).
  explicit TlxZipWriter(const std::string& path,
                        platform::File::Mode mode = platform::File::Mode::CreateAlways);
  // Writes into a file the caller has just created, from its current position.
  explicit TlxZipWriter(std::unique_ptr<platform::File> file);
  // Closes an archive that is still open; errors are swallowed here, call Close to see them.
  ~TlxZipWriter();
  TlxZipWriter(const TlxZipWriter&) = delete;
  TlxZipWriter& operator=(const TlxZipWriter&) = delete;

  void SetProgress(Progress progress) { progress_ = std::move(progress); }
  // A flag read before every read from a source file (null: none). A 4 GiB video must not hold
  // up a cancel for minutes.
  void SetCancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }

  // Adds the file at `sourcePath` as `entryName`. Without `info` the file's time and attributes
  // are looked up in its folder.
  void AddFile(const std::string& sourcePath, const std::string& entryName, Method method);
  void AddFile(const std::string& sourcePath, const std::string& entryName, Method method,
               const TlxZipSourceInfo& info);
  // Adds bytes from memory, dated now, with no attributes.
  void AddBuffer(std::string_view data, const std::string& entryName, Method method);
  void AddBuffer(std::string_view data, const std::string& entryName, Method method,
                 const TlxZipSourceInfo& info);

  // What an encoder working elsewhere (another thread) made of a member's bytes.
  struct EncodedTotals {
    std::uint32_t crc = 0;
    std::uint64_t rawSize = 0;
    std::uint64_t packedSize = 0;
  };
  using PutEncoded = std::function<void(const void* data, std::size_t size)>;
  // Adds a member whose encoded bytes `produce` hands over through its argument, in order,
  // returning the CRC-32 and sizes of what was encoded. `rawBound` is the most bytes the member
  // can hold (the source's size when it was opened).
  void AddEncoded(const std::string& entryName, Method method, const TlxZipSourceInfo& info,
                  std::uint64_t rawBound,
                  const std::function<EncodedTotals(const PutEncoded&)>& produce);

  // The last-write time and attributes of the file at `path`, from its folder's listing.
  static TlxZipSourceInfo SourceInfoOf(const std::string& path);

  // Writes the central directory and the end records, then closes the file.
  void Close();
  bool IsOpen() const { return output_ != nullptr; }
  // Every member written so far, in order; still there once the archive is closed.
  std::vector<TlxZipWrittenMember> Written() const;
  std::size_t EntryCount() const { return entries_.size(); }

 private:
  struct Entry {
    std::string name;
    Method method = Method::Stored;
    std::uint32_t dosDateTime = 0;
    std::uint32_t attributes = 0;
    std::uint32_t crc = 0;
    std::uint64_t rawSize = 0;
    std::uint64_t packedSize = 0;
    std::uint64_t offset = 0;
    bool localZip64 = false;  // the local header carries both sizes in a Zip64 field
  };

  void CheckCanAdd(const std::string& entryName) const;
  // Writes the local header; `rawBound` is the most bytes the member can hold.
  Entry BeginEntry(const std::string& entryName, Method method, const TlxZipSourceInfo& info,
                   std::uint64_t rawBound);
  // Writes the local header only.
  Entry StartEntry(const std::string& entryName, Method method, const TlxZipSourceInfo& info,
                   std::uint64_t rawBound);
  void FinishEntry(Entry entry);
  void CompleteEntry(Entry entry, const EncodedTotals& totals);
  static bool CentralNeedsZip64(const Entry& e);
  static std::uint16_t VersionOf(const Entry& e);
  std::string LocalHeader(const Entry& e) const;
  std::string CentralHeader(const Entry& e) const;
  void WriteEndRecords(std::uint64_t dirOffset, std::uint64_t dirSize, bool zip64);
  // Marks the writer unusable, keeping the reason of the exception being handled.
  void Fail();

  std::unique_ptr<zip::Output> output_;
  std::unique_ptr<zip::Encoder> encoder_;
  std::vector<unsigned char> readBuffer_;
  std::vector<Entry> entries_;
  Progress progress_;
  const std::atomic<bool>* cancel_ = nullptr;
  bool broken_ = false;
  std::string failure_;  // why the writer became unusable
};

}  // namespace lx
