#include "archive/UnpackWriter.h"

#include <utility>

#include "platform/FileSystem.h"
#include "platform/PathParts.h"

namespace lx {

namespace {

// Room per buffer, and buffers in flight: enough for the reader to stay ahead of the writer
// across a few small files or while one large one is written, at a fixed few MiB.
constexpr std::size_t kBufferSize = 1 << 20;
constexpr std::size_t kBuffers = 4;
// Steps waiting: small files are a few steps each, and a step without data costs a path.
constexpr std::size_t kQueuedSteps = 512;

}  // namespace

UnpackWriter::UnpackWriter() : thread_([this] { Run(); }) {}

UnpackWriter::~UnpackWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    steps_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

void UnpackWriter::MakeFolder(std::string path) {
  Step step;
  step.kind = Step::Kind::Folder;
  step.path = std::move(path);
  Push(std::move(step));
}

void UnpackWriter::BeginFile(std::string path, std::size_t member) {
  Step step;
  step.kind = Step::Kind::Begin;
  step.path = std::move(path);
  step.member = member;
  Push(std::move(step));
}

void UnpackWriter::EndFile() {
  Step step;
  step.kind = Step::Kind::End;
  Push(std::move(step));
}

std::vector<unsigned char> UnpackWriter::Borrow() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock,
                [this] { return failure_ || !freeBuffers_.empty() || buffersMade_ < kBuffers; });
  RaiseIfFailed();
  if (!freeBuffers_.empty()) {
    std::vector<unsigned char> buffer = std::move(freeBuffers_.back());
    freeBuffers_.pop_back();
    return buffer;
  }
  ++buffersMade_;
  lock.unlock();
  return std::vector<unsigned char>(kBufferSize);
}

void UnpackWriter::Return(std::vector<unsigned char> buffer, std::size_t size) {
  if (size == 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    freeBuffers_.push_back(std::move(buffer));
    changed_.notify_all();
    return;
  }
  Step step;
  step.kind = Step::Kind::Data;
  step.buffer = std::move(buffer);
  step.size = size;
  Push(std::move(step));
}

void UnpackWriter::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return failure_ || (steps_.empty() && !busy_); });
  RaiseIfFailed();
}

std::optional<std::size_t> UnpackWriter::FailedMember() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failedMember_;
}

void UnpackWriter::Push(Step step) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Data steps are bounded by the buffers already; the wait bounds the steps without data.
  changed_.wait(lock, [this, &step] {
    return failure_ || step.kind == Step::Kind::Data || steps_.size() < kQueuedSteps;
  });
  RaiseIfFailed();
  steps_.push_back(std::move(step));
  changed_.notify_all();
}

void UnpackWriter::RaiseIfFailed() const {
  if (failure_) std::rethrow_exception(failure_);
}

void UnpackWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return quit_ || !steps_.empty(); });
    if (quit_) return;
    Step step = std::move(steps_.front());
    steps_.pop_front();
    busy_ = true;
    changed_.notify_all();
    lock.unlock();
    std::exception_ptr failure;
    try {
      Perform(step);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    busy_ = false;
    if (!step.buffer.empty()) freeBuffers_.push_back(std::move(step.buffer));
    if (failure) {
      failure_ = failure;
      failedMember_ = member_;
      // Nothing after a failure is written; the buffers go back so that no caller waits.
      for (Step& dropped : steps_) {
        if (!dropped.buffer.empty()) freeBuffers_.push_back(std::move(dropped.buffer));
      }
      steps_.clear();
      file_.reset();
    }
    changed_.notify_all();
    if (failure) {
      changed_.wait(lock, [this] { return quit_; });
      return;
    }
  }
}

void UnpackWriter::Perform(Step& step) {
  switch (step.kind) {
    case Step::Kind::Folder:
      platform::CreateFolderTree(step.path);
      break;
    case Step::Kind::Begin:
      member_ = step.member;
      file_.reset();
      MakeParentFolder(step.path);
      file_.emplace(step.path, platform::File::Mode::CreateAlways);
      break;
    case Step::Kind::Data:
      if (file_) file_->Write(step.buffer.data(), step.size);
      break;
    case Step::Kind::End:
      if (file_) file_->Close();
      file_.reset();
      break;
  }
}

void UnpackWriter::MakeParentFolder(const std::string& path) {
  std::string parent = platform::ParentFolder(path);
  if (parent == madeFolder_) return;
  platform::CreateFolderTree(parent);
  madeFolder_ = std::move(parent);
}

}  // namespace lx
