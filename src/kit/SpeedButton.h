#pragma once

#include "kit/CustomButton.h"

namespace lx {

// A button that never takes focus, used for tab buttons and tool buttons.
class TlxSpeedButton : public TlxCustomButton {
  Q_OBJECT
 public:
  explicit TlxSpeedButton(QWidget* parent = nullptr);
  explicit TlxSpeedButton(const QString& text, QWidget* parent = nullptr);
};

}  // namespace lx
