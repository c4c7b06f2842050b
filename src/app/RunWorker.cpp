/*
 * Runs one body on a thread of its own, flags its end and joins it on destruction.
 */
#include "RunWorker.h"

namespace lx {

namespace {

std::uint64_t NextWorkerId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}

}  // namespace

TlxRunWorker::TlxRunWorker() : id_(NextWorkerId()) {}

TlxRunWorker::~TlxRunWorker() {
  // A worker never started has nothing to join.
  if (thread_.joinable()) thread_.join();
}

void TlxRunWorker::Start(std::function<void()> body) {
  thread_ = std::thread([this, body = std::move(body)] {
    body();
    finished_.store(true);
  });
}

}  // namespace lx
