#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "zip/ZipEncoder.h"
#include "zip/ZipFormat.h"

namespace lx::zip {

// A thread that reads one source file at a time and encodes it (CRC-32 and, where asked, raw
// deflate) into a bounded queue of pieces, which the archive's writer takes in order. Two lanes
// let one file be deflated while the one before it is still being written.
//
// A lane serves one job at a time, taken piece by piece up to its Done or Failed piece. A job
// that fails, or that the writer drops half way, leaves the lane unusable: its thread may still
// be pushing that job's pieces, which must never pass for another file's bytes. Starting a job
// then, or taking a piece when no job runs (which would wait for ever), is refused with
// lx::Error.
class EncoderLane {
 public:
  struct Job {
    std::string source;
    Method method = Method::Stored;
    // Read before every read from the source (null: none); when set the job ends in a Failed
    // piece carrying TlxZipCancelled.
    const std::atomic<bool>* cancel = nullptr;
  };
  struct Piece {
    enum class Kind { Opened, Data, Done, Failed };
    Kind kind = Kind::Data;
    std::vector<unsigned char> bytes;  // encoded bytes (Data, Done)
    std::int64_t position = 0;         // source bytes read so far (Data)
    std::uint64_t sizeAtOpen = 0;      // (Opened)
    std::uint32_t crc = 0;             // (Done)
    std::uint64_t rawSize = 0;
    std::uint64_t packedSize = 0;
    std::exception_ptr error;  // (Failed)
  };

  EncoderLane();
  // Stops the thread; a job still running is dropped.
  ~EncoderLane();
  EncoderLane(const EncoderLane&) = delete;
  EncoderLane& operator=(const EncoderLane&) = delete;

  // Starts a job; the previous one must have been taken up to its Done piece.
  void Start(Job job);
  // The next piece of the current job, waiting for it.
  Piece Take();
  // False once a job failed or was dropped before its end.
  bool Usable() const { return !broken_; }

 private:
  void Run();
  void Encode(const Job& job);
  // Queues a piece, waiting while the queue is full; false when the lane is being stopped.
  bool Push(Piece piece);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Piece> pieces_;
  std::size_t queuedBytes_ = 0;
  std::optional<Job> job_;
  bool quit_ = false;
  // Touched only by the thread that starts jobs and takes pieces.
  bool running_ = false;  // a job was started and its last piece not yet taken
  bool broken_ = false;
  Encoder encoder_;
  std::vector<unsigned char> readBuffer_;
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace lx::zip
