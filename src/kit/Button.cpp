/*
 * Turns Enter and Space into clicks on the key press and leaves other keys to the base class.
 */
#include "kit/Button.h"

#include <QKeyEvent>

namespace lx {

TlxButton::TlxButton(QWidget* parent) : TlxCustomButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
}

TlxButton::TlxButton(const QString& text, QWidget* parent) : TlxButton(parent) {
  setText(text);
}

void TlxButton::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const bool space = key == Qt::Key_Space;
  // The keypad's Enter carries KeypadModifier, which must not count as a held modifier.
  const bool plain =
      e->modifiers() == Qt::NoModifier || (enter && e->modifiers() == Qt::KeypadModifier);
  if ((enter || space) && plain) {
    if (PressAndReleaseFromKey()) click();
    e->accept();
    return;
  }
  TlxCustomButton::keyPressEvent(e);
}

void TlxButton::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space) {
    // Space has already acted on its press, so the release stops here.
    e->accept();
    return;
  }
  TlxCustomButton::keyReleaseEvent(e);
}

}  // namespace lx
