#include "platform/Shell.h"

namespace lx::platform {

// There is no shell object here; callers fall back to their own logical order and to reading
// shortcut files themselves.

std::optional<int> SystemCompareLogical(const std::string&, const std::string&) {
  return std::nullopt;
}

std::optional<std::string> ShellShortcutTarget(const std::string&, bool) {
  return std::nullopt;
}

bool ShellCreateShortcut(const std::string&, const std::string&) {
  return false;
}

}  // namespace lx::platform
