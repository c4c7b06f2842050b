#pragma once

#include <functional>
#include <string>

#include "platform/Error.h"

namespace lx::test {

// The message of the lx::Error that `action` raises, or "(no error)".
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace lx::test
