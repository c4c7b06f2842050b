#include "zip/BlockDeflater.h"

#include <algorithm>

#include "zip/BlockStream.h"

namespace lx::zip {

namespace {

// Blocks a deflater holds at once, per thread: enough to keep every thread busy while the caller
// reads and writes, few enough that a member of any size costs a few MiB.
constexpr std::size_t kBlocksPerThread = 2;

std::size_t ThreadCount() {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

}  // namespace

struct BlockDeflater::Task {
  std::vector<unsigned char> input;
  std::vector<unsigned char> dictionary;
  bool last = false;
  std::vector<unsigned char> output;
  std::exception_ptr error;
  bool taken = false;  // a thread is deflating it, or did
  bool done = false;
};

BlockDeflater::BlockDeflater() {
  const std::size_t count = ThreadCount();
  for (std::size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
}

BlockDeflater::~BlockDeflater() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    queued_.clear();
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void BlockDeflater::Work() {
  std::unique_ptr<BlockStream> stream;
  for (;;) {
    std::shared_ptr<Task> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return quit_ || !queued_.empty(); });
      if (quit_) return;
      task = std::move(queued_.front());
      queued_.pop_front();
      task->taken = true;
    }
    std::vector<unsigned char> output;
    std::exception_ptr error;
    try {
      if (!stream) stream = std::make_unique<BlockStream>();
      output = stream->Deflate(task->input, task->dictionary, task->last);
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      task->output = std::move(output);
      task->error = std::move(error);  // the reader's thread drops the last reference
      task->done = true;
      task->input = {};
      task->dictionary = {};
    }
    changed_.notify_all();
  }
}

void BlockDeflater::Submit(std::vector<unsigned char> block, std::vector<unsigned char> dictionary,
                           bool last, const Sink& sink) {
  while (EmitOldest(sink, false)) {
  }
  while (inFlight_.size() >= kBlocksPerThread * threads_.size()) EmitOldest(sink, true);
  auto task = std::make_shared<Task>();
  task->input = std::move(block);
  task->dictionary = std::move(dictionary);
  task->last = last;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back(task);
    inFlight_.push_back(std::move(task));
  }
  changed_.notify_all();
}

void BlockDeflater::Discard() {
  std::unique_lock<std::mutex> lock(mutex_);
  queued_.clear();
  // A block being deflated still refers to its task: wait for it rather than pull it away.
  changed_.wait(lock, [this] {
    return std::all_of(inFlight_.begin(), inFlight_.end(), [](const std::shared_ptr<Task>& task) {
      return task->done || !task->taken;
    });
  });
  inFlight_.clear();
}

void BlockDeflater::Drain(const Sink& sink) {
  while (!inFlight_.empty()) EmitOldest(sink, true);
}

bool BlockDeflater::EmitOldest(const Sink& sink, bool wait) {
  std::shared_ptr<Task> task;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (inFlight_.empty()) return false;
    if (wait) {
      changed_.wait(lock, [this] { return inFlight_.front()->done; });
    } else if (!inFlight_.front()->done) {
      return false;
    }
    task = std::move(inFlight_.front());
    inFlight_.pop_front();
  }
  if (task->error) std::rethrow_exception(task->error);
  sink(task->output.data(), task->output.size());
  return true;
}

}  // namespace lx::zip
