#include "platform/Utf8.h"

namespace lx::platform {

// No system here knows how Windows folds names; our table stands in for it.
std::string FoldCase(std::string_view text) {
  return FoldCaseByTable(text);
}

}  // namespace lx::platform
