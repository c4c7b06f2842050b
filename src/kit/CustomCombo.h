#pragma once

#include <QPointer>

#include "kit/CustomButton.h"

namespace lx {

// A button that opens a drop-down. The popup exists only while dropped down.
class TlxCustomCombo : public TlxCustomButton {
  Q_OBJECT
 public:
  explicit TlxCustomCombo(QWidget* parent = nullptr);
  ~TlxCustomCombo() override;

  virtual void DropDown() = 0;
  bool DroppedDown() const { return popup_ != nullptr && popup_->isVisible(); }
  // Closes an open drop-down without applying its selection.
  virtual void CancelPopup();
  // Shows Text without a change notice.
  void TextNoChange(const QString& text);
  QWidget* Popup() const { return popup_; }

 signals:
  void OnPopup();
  void OnClosePopup();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void DrawContent(QPainter& p, const QRectF& content, const QColor& textColor) override;
  void SetPopup(QWidget* popup);
  bool openedWithMouse_ = false;

 private:
  QPointer<QWidget> popup_;
};

}  // namespace lx
