#pragma once

#include <string>

namespace lx {

// Broadcast through TlxMessageManager::Default() after the interface colour was changed; kit
// windows and controls re-apply their colours when it arrives.
struct TlxInterfaceColorChangedMessage {};

// Chooses the dark or the light interface colour and marks it as chosen. Notifies nobody: the
// caller broadcasts TlxInterfaceColorChangedMessage when it is ready for the repaint.
void SetInterfaceColor(bool dark);
// "dark" or "light".
std::string InterfaceColorName();
bool IsInterfaceColorDark();
bool IsInterfaceColorChosen();
// Back to the start-up state (light, not chosen); for tests that must not leak the choice.
void ResetInterfaceColor();

}  // namespace lx
