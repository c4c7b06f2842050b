#include "kit/Edit.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include "kit/Style.h"

namespace lx {

TlxEdit::TlxEdit(QWidget* parent) : QLineEdit(parent) {
  TlxStyle::SetStyleLookupOf(this, QStringLiteral("lx.edit.style"));
  setTextMargins(4 - 1, 3 - 1, 3 - 1, 3 - 1);  // the frame itself takes one unit
  connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (silent_ || t == last_notified_) return;
    last_notified_ = t;
    emit OnChange();
  });
}

void TlxEdit::TextNoChange(const QString& t) {
  silent_ = true;
  setText(t);
  silent_ = false;
  // The next notice compares with what is shown now, not with a text long replaced.
  last_notified_ = t;
}

void TlxEdit::focusInEvent(QFocusEvent* e) {
  focused_by_mouse_ = e->reason() == Qt::MouseFocusReason;
  QLineEdit::focusInEvent(e);
}

void TlxEdit::mouseReleaseEvent(QMouseEvent* e) {
  QLineEdit::mouseReleaseEvent(e);
  if (focused_by_mouse_ && auto_select_all_ && !hasSelectedText()) selectAll();
  focused_by_mouse_ = false;
}

}  // namespace lx
