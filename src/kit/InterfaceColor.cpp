/*
 * Holds the process-wide colour choice in two flags, so that an explicitly chosen light can be
 * told from the light default.
 */
#include "kit/InterfaceColor.h"

namespace lx {

namespace {
bool g_dark = false;
bool g_chosen = false;
}  // namespace

void SetInterfaceColor(bool dark) {
  g_dark = dark;
  g_chosen = true;
}

std::string InterfaceColorName() {
  return g_dark ? "dark" : "light";
}
bool IsInterfaceColorDark() {
  return g_dark;
}
bool IsInterfaceColorChosen() {
  return g_chosen;
}

void ResetInterfaceColor() {
  g_dark = false;
  g_chosen = false;
}

}  // namespace lx
