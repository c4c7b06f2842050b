#pragma once

#include "kit/CustomButton.h"

namespace lx {

// A focusable button. As the default button it takes Enter in the form's key pass, as the cancel
// button Esc; focused, it answers Enter and Space with a press, as a click would: a keyboard user
// must be able to do whatever a mouse user can.
class TlxButton : public TlxCustomButton {
  Q_OBJECT
 public:
  explicit TlxButton(QWidget* parent = nullptr);
  explicit TlxButton(const QString& text, QWidget* parent = nullptr);

  bool Default() const { return default_; }
  void SetDefault(bool v) { default_ = v; }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  bool default_ = false;
  bool cancel_ = false;
};

}  // namespace lx
