#include "kit/CustomCombo.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/Style.h"

namespace lx {

TlxCustomCombo::TlxCustomCombo(QWidget* parent) : TlxCustomButton(parent) {
  SetStyleLookup(QStringLiteral("lx.combobox.style"));
  setFocusPolicy(Qt::StrongFocus);
}

TlxCustomCombo::~TlxCustomCombo() = default;

void TlxCustomCombo::CancelPopup() {
  if (popup_) popup_->close();
}

void TlxCustomCombo::SetPopup(QWidget* popup) {
  // A press outside closes the drop-down and must end there: replayed to the combo box below (as
  // Qt does on Windows) it would drop the list down again at once.
  if (popup != nullptr) popup->setAttribute(Qt::WA_NoMouseReplay);
  popup_ = popup;
}

void TlxCustomCombo::TextNoChange(const QString& text) {
  setText(text);
  update();
}

void TlxCustomCombo::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  setFocus(Qt::MouseFocusReason);
  e->accept();
  if (DroppedDown()) {
    CancelPopup();
    return;
  }
  openedWithMouse_ = true;
  DropDown();
  openedWithMouse_ = false;
}

void TlxCustomCombo::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
}

void TlxCustomCombo::DrawContent(QPainter& p, const QRectF& content, const QColor& textColor) {
  if (!isEnabled()) return;  // a disabled combo box hides its content
  const QRectF textRect = content.adjusted(6, 0, -18, 0);
  p.setPen(textColor);
  p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
             fontMetrics().elidedText(text(), Qt::ElideRight, int(textRect.width())));
}

}  // namespace lx
