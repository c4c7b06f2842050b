#pragma once

#include <exception>

namespace lx {

// Raised from inside a member's read, deflate or extract loop when the run's cancel flag is
// seen set. It is no failure: whoever passed the flag catches it and ends the run the way it
// ends any cancelled run. Not an lx::Error, so that no handler of failures takes it for one.
class TlxZipCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "Cancelled"; }
};

}  // namespace lx
