#include "zip/EncoderLane.h"

#include "platform/Error.h"
#include "platform/File.h"
#include "zip/ZipCancelled.h"

namespace lx::zip {

namespace {
constexpr std::size_t kReadChunk = 1024 * 1024;
// Encoded bytes a lane may hold before it waits for the writer: enough to keep the writer busy,
// small enough that memory does not grow with the files.
constexpr std::size_t kQueueBudget = 8 * 1024 * 1024;
}  // namespace

EncoderLane::EncoderLane() : readBuffer_(kReadChunk), thread_([this] { Run(); }) {}

EncoderLane::~EncoderLane() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void EncoderLane::Start(Job job) {
  // A job still running would go on pushing its pieces behind the new one's.
  if (running_) broken_ = true;
  if (broken_) {
    throw Error(std::string(kErrWrite) + ": the encoder is unusable after an earlier failure");
  }
  running_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pieces_.clear();
    queuedBytes_ = 0;
    job_ = std::move(job);
  }
  changed_.notify_all();
}

EncoderLane::Piece EncoderLane::Take() {
  if (!running_) throw Error(std::string(kErrWrite) + ": the encoder has no file to give");
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !pieces_.empty(); });
  Piece piece = std::move(pieces_.front());
  pieces_.pop_front();
  queuedBytes_ -= piece.bytes.size();
  lock.unlock();
  changed_.notify_all();
  if (piece.kind == Piece::Kind::Done) running_ = false;
  if (piece.kind == Piece::Kind::Failed) {
    running_ = false;
    broken_ = true;
  }
  return piece;
}

bool EncoderLane::Push(Piece piece) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return quit_ || queuedBytes_ < kQueueBudget; });
  if (quit_) return false;
  queuedBytes_ += piece.bytes.size();
  pieces_.push_back(std::move(piece));
  lock.unlock();
  changed_.notify_all();
  return true;
}

void EncoderLane::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return quit_ || job_.has_value(); });
      if (quit_) return;
      // Taken at once: the next Start may come as soon as the writer has this job's last piece.
      job = std::move(*job_);
      job_.reset();
    }
    Encode(job);
  }
}

void EncoderLane::Encode(const Job& job) {
  Piece current;
  std::exception_ptr failure;
  try {
    platform::File source(job.source, platform::File::Mode::Read);
    Piece opened;
    opened.kind = Piece::Kind::Opened;
    opened.sizeAtOpen = static_cast<std::uint64_t>(source.Size());
    if (!Push(std::move(opened))) return;
    encoder_.Begin(job.method, [&current](const unsigned char* data, std::size_t size) {
      current.bytes.insert(current.bytes.end(), data, data + size);
    });
    std::int64_t position = 0;
    for (;;) {
      ThrowIfCancelled(job.cancel);
      const std::size_t got = source.Read(readBuffer_.data(), readBuffer_.size());
      if (got == 0) break;
      encoder_.Feed(readBuffer_.data(), got);
      position += static_cast<std::int64_t>(got);
      current.position = position;
      if (!Push(std::move(current))) return;
      current = Piece{};
    }
    // The compressor's last block travels with the totals.
    encoder_.Finish();
    current.kind = Piece::Kind::Done;
    current.crc = encoder_.Crc();
    current.rawSize = encoder_.RawSize();
    current.packedSize = encoder_.PackedSize();
    Push(std::move(current));
    return;
  } catch (...) {
    failure = std::current_exception();
  }
  // Handed over only once the catch has let go of the exception, so that the writer's thread holds
  // the last reference and destroys it, never this one while the writer still reads it.
  Piece failed;
  failed.kind = Piece::Kind::Failed;
  failed.error = std::move(failure);
  Push(std::move(failed));
}

}  // namespace lx::zip
