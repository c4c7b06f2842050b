#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/File.h"
#include "platform/FlushBatch.h"
#include "zip/ZipReader.h"

namespace lx {

// Makes the folders and writes the files of an unpacking on threads of its own while the
// caller's thread reads and inflates the next bytes of the archive, and no byte is copied between
// them (the reader fills the writer's buffers). Two lanes take the files in turn: a profile is
// mostly many small files, each the kernel's work of creating and filling one file, so one
// writing thread would keep the reader waiting.
//
// Each file goes whole to one lane, its data in the order given. Files of the same folder may be
// written in either lane: the folders they need are made by whichever lane comes first.
//
// The first failure of a lane stops the writing; every later call on the caller's side raises
// that failure again, and FailedMember tells which member it concerned.
class UnpackWriter : public TlxZipReader::BufferSink {
 public:
  UnpackWriter();
  // Drops what is still queued and stops the threads; a file half written stays as it is.
  ~UnpackWriter() override;
  UnpackWriter(const UnpackWriter&) = delete;
  UnpackWriter& operator=(const UnpackWriter&) = delete;

  // Makes the folder `path` with the folders above it.
  void MakeFolder(std::string path);
  // Starts the file `path` for member `member`, replacing one of that name; its folder is made
  // when missing. Data returned until EndFile goes to it. A file of `batch` (which outlives the
  // writing) is handed to it before it is closed.
  void BeginFile(std::string path, std::size_t member, const platform::FlushBatch* batch = nullptr);
  void EndFile();

  std::vector<unsigned char> Borrow() override;
  void Return(std::vector<unsigned char> buffer, std::size_t size) override;

  // Waits until everything queued is written; raises the failure if there was one.
  void Finish();
  // The member being written when a lane failed.
  std::optional<std::size_t> FailedMember() const;

 private:
  struct Step {
    enum class Kind { Folder, Begin, Data, End };
    Kind kind = Kind::Data;
    std::string path;                             // Folder, Begin
    std::size_t member = 0;                       // Begin
    const platform::FlushBatch* batch = nullptr;  // Begin
    std::vector<unsigned char> buffer;            // Data
    std::size_t size = 0;                         // Data
  };
  struct Lane {
    std::deque<Step> steps;
    bool busy = false;  // its thread is performing a step
    // Touched only by the lane's thread.
    std::optional<platform::File> file;
    std::size_t member = 0;
    const platform::FlushBatch* batch = nullptr;
    std::string madeFolder;  // the last folder it made: a folder's members mostly come together
  };
  static constexpr std::size_t kLanes = 2;

  // Queues a step in `lane`, waiting while its queue is full; raises a lane's failure.
  void Push(std::size_t lane, Step step);
  void RaiseIfFailed() const;  // with mutex_ held
  bool Idle() const;           // with mutex_ held
  void Run(Lane& lane);
  static void Perform(Lane& lane, Step& step);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::array<Lane, kLanes> lanes_;
  std::size_t current_ = 0;  // the lane of the file begun last
  std::vector<std::vector<unsigned char>> freeBuffers_;
  std::size_t buffersMade_ = 0;
  bool quit_ = false;
  std::exception_ptr failure_;
  std::optional<std::size_t> failedMember_;
  std::vector<std::thread> threads_;  // last: they start once everything above exists
};

}  // namespace lx
