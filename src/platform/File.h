#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace lx::platform {

// An open file. Every failure raises platform::FileError (an lx::Error) naming the file and
// carrying the system's cause.
class File {
 public:
  enum class Mode {
    Read,          // existing file, read only, others may read too
    CreateAlways,  // create or truncate, write only
    CreateNew,     // create; fails when the name exists (exclusive creation)
    ReadWrite,     // existing file, read and write
    // Existing file, read only, its bytes coming from the medium rather than from what the
    // system still keeps in memory of it: to prove what was written. Whatever of the file is
    // still waiting to be written goes out first (a failure there raises as a write would).
    // Where the system cannot bypass its cache, reads are served as in Read.
    ReadUncached,
    // The same for a file already on the medium (its FlushBatch was committed, or it was synced
    // and closed): nothing is written out first, which on some systems costs a flush of the
    // drive's cache per file even when nothing waits.
    ReadUncachedFlushed,
  };

  File(const std::string& path, Mode mode);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Reads up to `size` bytes; returns how many were read, 0 at the end of the file.
  std::size_t Read(void* buffer, std::size_t size);
  void Write(const void* data, std::size_t size);
  void Seek(std::int64_t offset);  // from the start
  std::int64_t Position() const;
  std::int64_t Size() const;
  // Forces the file's buffers to disk; false when the system refuses.
  bool Flush();
  // The same, raising the system's cause: a full disk may show only here.
  void Sync();
  // Starts writing out what the system holds of the file without waiting for it, so that a
  // later flush finds less to do; a hint, silent where the system has no such call.
  void StartWriteBack();
  void Close();
  const std::string& Path() const { return path_; }

  friend std::size_t CopyRange(File& from, File& to, std::size_t size);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

// Copies up to `size` bytes from `from`'s position to `to`'s, moving both positions on, and
// returns how many were copied (fewer only at the end of `from`). Where the system can, the
// kernel copies without the bytes passing through the program. A failure raises FileError
// naming the side that failed: the source when reading, the destination when writing.
std::size_t CopyRange(File& from, File& to, std::size_t size);

// The whole content of a file, or lx::Error.
std::string ReadWholeFile(const std::string& path);
// Writes (creates or replaces) a file with `data`; lx::Error on failure.
void WriteWholeFile(const std::string& path, const std::string& data);

}  // namespace lx::platform
