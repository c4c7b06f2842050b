#pragma once

#include <atomic>
#include <exception>

namespace lx {

// Raised from inside a member's read, deflate or extract loop when the run's cancel flag is
// seen set. It is no failure: whoever passed the flag catches it and ends the run the way it
// ends any cancelled run. Not an lx::Error, so that no handler of failures takes it for one.
class TlxZipCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "Cancelled"; }
};

// Raises TlxZipCancelled when `cancel` is given and set.
inline void ThrowIfCancelled(const std::atomic<bool>* cancel) {
  if (cancel != nullptr && cancel->load()) throw TlxZipCancelled();
}

}  // namespace lx
