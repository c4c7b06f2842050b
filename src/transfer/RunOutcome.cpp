#include "transfer/RunOutcome.h"

#include <exception>

namespace lx {

std::string LeftoverWarning(const std::string& leftover) {
  return "Warning: left behind: " + leftover;
}

std::string ResultTextWithLeftovers(const TlxRunOutcome& outcome) {
  std::string text = outcome.Text;
  for (const std::string& leftover : outcome.Leftovers) text += "\r\n" + LeftoverWarning(leftover);
  return text;
}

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
