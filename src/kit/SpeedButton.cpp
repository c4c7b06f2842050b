/*
 * Builds buttons that refuse focus; the text constructor delegates, so both set that policy.
 */
#include "kit/SpeedButton.h"

namespace lx {

TlxSpeedButton::TlxSpeedButton(QWidget* parent) : TlxCustomButton(parent) {
  setFocusPolicy(Qt::NoFocus);
}

TlxSpeedButton::TlxSpeedButton(const QString& text, QWidget* parent) : TlxSpeedButton(parent) {
  setText(text);
}

}  // namespace lx
