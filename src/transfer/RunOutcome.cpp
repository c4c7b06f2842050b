/*
 * Turns an exception from a callable into an optional message, with a fixed text for types outside
 * std::exception.
 */
#include "transfer/RunOutcome.h"

#include <exception>

namespace lx {

std::optional<std::string> ErrorOfRun(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    return std::string(e.what());
  } catch (...) {
    return std::string("unexpected failure");
  }
  return std::nullopt;
}

}  // namespace lx
