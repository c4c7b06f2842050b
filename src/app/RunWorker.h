#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace lx {

// The thread of one export or import. Its body reaches the window only through the window's
// inbox and never waits for the UI thread, so joining a worker whose body has returned is
// immediate. Destroying the object joins the thread.
class TlxRunWorker {
 public:
  TlxRunWorker();
  ~TlxRunWorker();
  TlxRunWorker(const TlxRunWorker&) = delete;
  TlxRunWorker& operator=(const TlxRunWorker&) = delete;

  // Runs `body` on the worker's thread; once only.
  void Start(std::function<void()> body);
  // True once the body has returned.
  bool Finished() const { return finished_.load(); }
  // A number no other worker of this process has, for notices that name their worker.
  std::uint64_t Id() const { return id_; }

 private:
  std::uint64_t id_;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace lx
