#pragma once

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
#include "zip/ZipReader.h"

namespace lx {

// Makes the folders and writes the files of an unpacking on a thread of its own, in the order
// they are queued, while the caller's thread reads and inflates the next bytes of the archive:
// one core reads, the other writes, and no byte is copied between them (the reader fills the
// writer's buffers).
//
// The first failure of the thread stops it; every later call on the caller's side raises that
// failure again, and FailedMember tells which member it concerned.
class UnpackWriter : public TlxZipReader::BufferSink {
 public:
  UnpackWriter();
  // Drops what is still queued and stops the thread; a file half written stays as it is.
  ~UnpackWriter() override;
  UnpackWriter(const UnpackWriter&) = delete;
  UnpackWriter& operator=(const UnpackWriter&) = delete;

  // Makes the folder `path` with the folders above it.
  void MakeFolder(std::string path);
  // Starts the file `path` for member `member`, replacing one of that name; its folder is made
  // when missing. Data returned until EndFile goes to it.
  void BeginFile(std::string path, std::size_t member);
  void EndFile();

  std::vector<unsigned char> Borrow() override;
  void Return(std::vector<unsigned char> buffer, std::size_t size) override;

  // Waits until everything queued is written; raises the failure if there was one.
  void Finish();
  // The member being written when the thread failed.
  std::optional<std::size_t> FailedMember() const;

 private:
  struct Step {
    enum class Kind { Folder, Begin, Data, End };
    Kind kind = Kind::Data;
    std::string path;                   // Folder, Begin
    std::size_t member = 0;             // Begin
    std::vector<unsigned char> buffer;  // Data
    std::size_t size = 0;               // Data
  };

  // Queues a step, waiting while the queue is full; raises the thread's failure.
  void Push(Step step);
  void RaiseIfFailed() const;  // with mutex_ held
  void Run();
  void Perform(Step& step);
  void MakeParentFolder(const std::string& path);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Step> steps_;
  std::vector<std::vector<unsigned char>> freeBuffers_;
  std::size_t buffersMade_ = 0;
  bool busy_ = false;  // the thread is performing a step
  bool quit_ = false;
  std::exception_ptr failure_;
  std::optional<std::size_t> failedMember_;
  // Touched only by the thread.
  std::optional<platform::File> file_;
  std::size_t member_ = 0;
  std::string madeFolder_;  // the last folder made: the members of one folder mostly follow
                            // each other
  std::thread thread_;      // last: starts once everything above exists
};

}  // namespace lx
