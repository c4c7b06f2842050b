#include "archive/UnpackWriter.h"

#include <utility>

#include "platform/FileSystem.h"
#include "platform/PathParts.h"

namespace lx {

namespace {

// Room per buffer, and buffers in flight: enough for the reader to stay ahead of both lanes
// across many small files or while a large one is written, at a fixed few MiB.
constexpr std::size_t kBufferSize = 1 << 20;
constexpr std::size_t kBuffers = 6;
// Steps waiting per lane: a small file is a few steps, and a step without data costs a path.
constexpr std::size_t kQueuedSteps = 256;

}  // namespace

UnpackWriter::UnpackWriter() {
  try {
    for (Lane& lane : lanes_) threads_.emplace_back([this, &lane] { Run(lane); });
  } catch (...) {
    // The threads started must stop before the members they use go.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    throw;
  }
}

UnpackWriter::~UnpackWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    for (Lane& lane : lanes_) lane.steps.clear();
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void UnpackWriter::MakeFolder(std::string path) {
  Step step;
  step.kind = Step::Kind::Folder;
  step.path = std::move(path);
  Push(current_, std::move(step));
}

void UnpackWriter::BeginFile(std::string path, std::size_t member,
                             const platform::FlushBatch* batch) {
  {
    // The lane with less waiting takes the file: a large file keeps one lane busy while the
    // other takes the small ones after it.
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t other = (current_ + 1) % kLanes;
    if (lanes_[other].steps.size() + (lanes_[other].busy ? 1 : 0) <=
        lanes_[current_].steps.size() + (lanes_[current_].busy ? 1 : 0)) {
      current_ = other;
    }
  }
  Step step;
  step.kind = Step::Kind::Begin;
  step.path = std::move(path);
  step.member = member;
  step.batch = batch;
  Push(current_, std::move(step));
}

void UnpackWriter::EndFile() {
  Step step;
  step.kind = Step::Kind::End;
  Push(current_, std::move(step));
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
  Push(current_, std::move(step));
}

void UnpackWriter::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return failure_ || Idle(); });
  RaiseIfFailed();
}

std::optional<std::size_t> UnpackWriter::FailedMember() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failedMember_;
}

void UnpackWriter::Push(std::size_t lane, Step step) {
  std::unique_lock<std::mutex> lock(mutex_);
  std::deque<Step>& steps = lanes_[lane].steps;
  // Data steps are bounded by the buffers already; the wait bounds the steps without data.
  changed_.wait(lock, [this, &steps, &step] {
    return failure_ || step.kind == Step::Kind::Data || steps.size() < kQueuedSteps;
  });
  RaiseIfFailed();
  steps.push_back(std::move(step));
  changed_.notify_all();
}

void UnpackWriter::RaiseIfFailed() const {
  if (failure_) std::rethrow_exception(failure_);
}

bool UnpackWriter::Idle() const {
  for (const Lane& lane : lanes_) {
    if (lane.busy || !lane.steps.empty()) return false;
  }
  return true;
}

void UnpackWriter::Run(Lane& lane) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this, &lane] { return quit_ || failure_ || !lane.steps.empty(); });
    if (quit_ || failure_) break;
    Step step = std::move(lane.steps.front());
    lane.steps.pop_front();
    lane.busy = true;
    changed_.notify_all();
    lock.unlock();
    std::exception_ptr failure;
    try {
      Perform(lane, step);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    lane.busy = false;
    if (!step.buffer.empty()) freeBuffers_.push_back(std::move(step.buffer));
    if (failure && !failure_) {
      failure_ = failure;
      failedMember_ = lane.member;
      // Nothing after a failure is written; the buffers go back so that no caller waits.
      for (Lane& each : lanes_) {
        for (Step& dropped : each.steps) {
          if (!dropped.buffer.empty()) freeBuffers_.push_back(std::move(dropped.buffer));
        }
        each.steps.clear();
      }
    }
    changed_.notify_all();
  }
  lock.unlock();
  lane.file.reset();
}

void UnpackWriter::Perform(Lane& lane, Step& step) {
  switch (step.kind) {
    case Step::Kind::Folder:
      platform::CreateFolderTree(step.path);
      break;
    case Step::Kind::Begin: {
      lane.member = step.member;
      lane.batch = step.batch;
      lane.file.reset();
      std::string parent = platform::ParentFolder(step.path);
      if (parent != lane.madeFolder) {
        platform::CreateFolderTree(parent);
        lane.madeFolder = std::move(parent);
      }
      lane.file.emplace(step.path, platform::File::Mode::CreateAlways);
      break;
    }
    case Step::Kind::Data:
      if (lane.file) lane.file->Write(step.buffer.data(), step.size);
      break;
    case Step::Kind::End:
      if (lane.file && lane.batch) lane.batch->Closing(*lane.file);
      if (lane.file) lane.file->Close();
      lane.file.reset();
      break;
  }
}

}  // namespace lx
