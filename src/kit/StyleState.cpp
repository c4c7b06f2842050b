/*
 * Converts between states and their style names; the reverse lookup compares against the forward
 * table, so a name is spelled in one place.
 */
#include "kit/StyleState.h"

#include "kit/StyleNames.h"

namespace lx {

std::string_view StyleStateName(TlxStyleState state) {
  switch (state) {
    case TlxStyleState::Normal:
      return "normal";
    case TlxStyleState::Hot:
      return "hot";
    case TlxStyleState::HotDown:
      return "hotdown";
    case TlxStyleState::HotSelected:
      return "hotselected";
    case TlxStyleState::Selected:
      return "selected";
    case TlxStyleState::Focused:
      return "focused";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "normal";
}

std::optional<TlxStyleState> StyleStateFromName(std::string_view name) {
  for (TlxStyleState s : kAllStyleStates) {
    if (SameStyleName(StyleStateName(s), name)) return s;
  }
  return std::nullopt;
}

}  // namespace lx
