#include "kit/Edit.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include "kit/Style.h"

namespace lx {

TlxEdit::TlxEdit(QWidget* parent) : QLineEdit(parent) {
  TlxStyle::SetStyleLookupOf(this, QStringLiteral("lx.edit.style"));
  setTextMargins(4 - 1, 3 - 1, 3 - 1, 3 - 1);  // the frame itself takes one unit
  connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (silent_ || t == lastNotified_) return;
    lastNotified_ = t;
    emit OnChange();
  });
}

QString TlxEdit::StyleLookup() const {
  return TlxStyle::StyleLookupOf(this);
}

void TlxEdit::TextNoChange(const QString& t) {
  silent_ = true;
  setText(t);
  silent_ = false;
  // The next notice compares with what is shown now, not with a text long replaced.
  lastNotified_ = t;
}

void TlxEdit::paintEvent(QPaintEvent* e) {
  // A disabled edit shows its value in full: only the prompt is dimmed, so that a chosen value
  // never looks like the prompt. Taken from the resources at paint time, so a colour change shows.
  const QColor text = TlxStyle::TextColor(StyleLookup(), TlxDrawState{});
  if (palette().color(QPalette::Disabled, QPalette::Text) != text) {
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, text);
    setPalette(pal);
  }
  QLineEdit::paintEvent(e);
}

void TlxEdit::focusInEvent(QFocusEvent* e) {
  focusedByMouse_ = e->reason() == Qt::MouseFocusReason;
  QLineEdit::focusInEvent(e);
}

void TlxEdit::mouseReleaseEvent(QMouseEvent* e) {
  QLineEdit::mouseReleaseEvent(e);
  if (focusedByMouse_ && autoSelectAll_ && !hasSelectedText()) selectAll();
  focusedByMouse_ = false;
}

}  // namespace lx
