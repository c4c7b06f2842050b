/*
 * Adds a grayed state beside Qt's checked flag and derives the visible state from the two, with
 * checked winning over grayed. State changes from code and from the user both reach Qt's toggled
 * signal, where the handler clears the gray mark and emits OnChange unless silent_ is set.
 * Painting uses the same derived state, so a disabled box is drawn unchecked even if Qt's flag is
 * still on.
 */
#include "kit/CheckBox.h"

#include <QPainter>
#include <algorithm>

#include "kit/Style.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace lx {

TlxCheckBox::TlxCheckBox(QWidget* parent) : QCheckBox(parent) {
  setProperty("lxStyleLookup", QStringLiteral("lx.checkbox.style"));
  connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
    if (checked) grayed_ = false;
    if (!silent_) emit OnChange();
  });
}

TlxCheckBox::TlxCheckBox(const QString& text, QWidget* parent) : TlxCheckBox(parent) {
  SetText(text);
}

QString TlxCheckBox::Text() const {
  QString caption = text();
  // Undoes the doubling done by SetText: a stored "Choir && Band" is returned as "Choir & Band".
  return caption.replace(QLatin1String("&&"), QLatin1String("&"));
}

void TlxCheckBox::SetText(const QString& caption) {
  // Qt reads "&&" as one literal '&': measured, drawn and given no shortcut.
  QString escaped = caption;
  setText(escaped.replace(QLatin1Char('&'), QLatin1String("&&")));
}

void TlxCheckBox::SetIsChecked(bool v) {
  // Qt emits toggled only when the flag changes, so the gray mark is also cleared here for a box
  // that is already checked.
  if (v) grayed_ = false;
  setChecked(v);
  update();
}

void TlxCheckBox::SetIsGrayed(bool v) {
  if (v == grayed_) return;
  grayed_ = v;
  update();
}

TlxCheckBoxState TlxCheckBox::State() const {
  if (IsChecked()) return cbChecked;
  return grayed_ ? cbGrayed : cbUnchecked;
}

void TlxCheckBox::SetState(TlxCheckBoxState s) {
  ApplyState(s, true);
}
void TlxCheckBox::StateNoChange(TlxCheckBoxState s) {
  ApplyState(s, false);
}

void TlxCheckBox::ApplyState(TlxCheckBoxState s, bool notify) {
  if (s == State()) return;
  const bool checked = s == cbChecked;
  // Both paths set the checked flag, differing only in whether OnChange may follow. Going from
  // unchecked to grayed leaves that flag off, so it emits nothing even with notify.
  if (notify) {
    SetIsChecked(checked);
  } else {
    CheckedNoChange(checked);
  }
  SetIsGrayed(s == cbGrayed);
}

void TlxCheckBox::CheckedNoChange(bool v) {
  if (v == IsChecked()) return;
  // setChecked emits toggled before it returns, so the flag needs to be up only around this call.
  silent_ = true;
  SetIsChecked(v);
  silent_ = false;
}

QRect TlxCheckBox::IndicatorRect() const {
  QStyleOptionButton opt;
  initStyleOption(&opt);
  return style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
}

QRect TlxCheckBox::CaptionRect() const {
  QStyleOptionButton opt;
  initStyleOption(&opt);
  return style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this);
}

void TlxCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  // initStyleOption takes the state from Qt's own flag, which knows neither grayed_ nor the rule
  // for disabled boxes, so it is cleared and chosen anew.
  opt.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
  if (IsChecked()) {
    opt.state |= QStyle::State_On;
  } else if (grayed_) {
    opt.state |= QStyle::State_NoChange;
  } else {
    opt.state |= QStyle::State_Off;
  }
  p.drawControl(QStyle::CE_CheckBox, opt);
  if (hasFocus()) {
    // Plainly visible focus: a 2-unit frame in the highlight colour around the caption, as
    // the box's own 1-unit stroke is too faint to find at a glance.
    const QRect contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this);
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // The frame follows the text but stays within the contents: with 200 units available and a
    // 50-unit text it is min(200, 54) + 2 = 56 wide.
    QRectF frame(contents.left() - 2, contents.top() + 1,
                 std::min(contents.width(), textWidth + 4) + 2, contents.height() - 2);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(TlxStyle::Color("lx.highlight.clr", TlxStyleState::Normal), 2));
    p.setBrush(Qt::NoBrush);
    // Half of the 2-unit pen falls outside the path, so the path is inset by 1 on each side to
    // keep the stroke within the frame.
    p.drawRoundedRect(frame.adjusted(1, 1, -1, -1), 2, 2);
  }
}

}  // namespace lx
