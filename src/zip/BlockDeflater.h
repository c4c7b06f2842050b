#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lx::zip {

// Deflates one member in independent blocks on several threads, as parallel gzip tools do. Each
// block is primed with the 32 KiB before it as its dictionary and ends with a sync flush, the
// last one with the stream's end, so the pieces joined in order are one standard raw-deflate
// stream that every reader takes. Block boundaries depend only on the data, never on timing:
// the same input always gives the same bytes.
//
// The caller feeds whole blocks in order and receives their compressed bytes in the same order
// through the sink, on its own thread. At most a fixed number of blocks are in flight, so memory
// stays bounded whatever the member's size.
class BlockDeflater {
 public:
  using Sink = std::function<void(const unsigned char* data, std::size_t size)>;

  BlockDeflater();
  // Waits for the blocks still being deflated (their bytes are dropped) and stops the threads.
  ~BlockDeflater();
  BlockDeflater(const BlockDeflater&) = delete;
  BlockDeflater& operator=(const BlockDeflater&) = delete;

  // Queues the next block of a member. `dictionary` is the end of the data before it (empty for
  // a member's first block); `last` ends the stream. Emits the bytes of blocks already done,
  // and waits for the oldest while too many are in flight.
  void Submit(std::vector<unsigned char> block, std::vector<unsigned char> dictionary, bool last,
              const Sink& sink);
  // Emits every block still in flight, in order.
  void Drain(const Sink& sink);
  // Drops the blocks of a member that is being abandoned (after a failure), so that the next
  // member starts clean.
  void Discard();

 private:
  struct Task;
  void Work();
  // Emits the oldest block, waiting for it when `wait`; false when it was not done yet.
  bool EmitOldest(const Sink& sink, bool wait);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Task>> queued_;    // waiting for a thread
  std::deque<std::shared_ptr<Task>> inFlight_;  // in member order, queued or being deflated
  bool quit_ = false;
  std::vector<std::thread> threads_;  // last: start once everything above exists
};

}  // namespace lx::zip
