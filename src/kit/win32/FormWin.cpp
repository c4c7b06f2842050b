/*
 * Windows side of the form: applies a stored normal rectangle while maximizing, and turns native
 * sizing messages into resize begin and end calls.
 */
#include "kit/Form.h"

#include <QByteArray>

#include <windows.h>

namespace lx {

void TlxForm::ApplyWindowPlacement() {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  HWND hwnd = reinterpret_cast<HWND>(winId());
  if (GetWindowPlacement(hwnd, &wp)) {
    const QRect& r = windowPlacementRect_;
    // QRect's right() is inclusive but RECT's is exclusive: left 100 and width 800 give right()
    // 899, stored as 900.
    wp.rcNormalPosition = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    wp.showCmd = SW_SHOWMAXIMIZED;
    SetWindowPlacement(hwnd, &wp);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  windowPlacementRect_ = QRect();
}

bool TlxForm::nativeEvent(const QByteArray& type, void* message, qintptr* result) {
  if (type == "windows_generic_MSG") {
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_SIZING) {
      // Only a border drag sends WM_SIZING; a plain move of the window does not.
      BeginUserResize();
    } else if (msg->message == WM_EXITSIZEMOVE) {
      // Also arrives after a plain move, so the end call can come without a begin.
      EndUserResize();
    }
  }
  return QWidget::nativeEvent(type, message, result);
}

}  // namespace lx
