/*
 * Gives a QLabel the font and text colour of its kit style, with the label's own size and colour
 * taking precedence. The style name is kept through TlxStyle, and the setters rebuild font or
 * palette from it. Painting checks the colour once more.
 */
#include "kit/Label.h"

#include <QEvent>
#include <algorithm>

#include "kit/Style.h"

namespace lx {

TlxLabel::TlxLabel(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::NoFocus);
  SetStyleLookup(QStringLiteral("lx.label.style"));
}

TlxLabel::TlxLabel(const QString& text, QWidget* parent) : TlxLabel(parent) {
  setText(text);
}

QString TlxLabel::StyleLookup() const {
  return TlxStyle::StyleLookupOf(this);
}

void TlxLabel::SetStyleLookup(const QString& lookup) {
  TlxStyle::SetStyleLookupOf(this, lookup);
  // Choosing this style replaces an alignment set earlier, so a caller that wants another one sets
  // it afterwards.
  if (lookup == QLatin1String("lx.label.semibold.style")) {
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  ApplyFont();
  ApplyLook();
}

void TlxLabel::SetFontSize(double px) {
  fontSize_ = std::max(0.0, px);
  ApplyFont();
}

void TlxLabel::ApplyFont() {
  const bool semibold = StyleLookup() == QLatin1String("lx.label.semibold.style");
  // A label that is not semibold and has no size of its own keeps its current font. A semibold one
  // gets 14 pixels, or its own size, such as 18, if set.
  if (!semibold && fontSize_ <= 0) return;
  QFont f = font();
  if (semibold) f.setWeight(QFont::DemiBold);
  // The style's size applies only where the label has none of its own.
  if (fontSize_ > 0) {
    f.setPixelSize(qRound(fontSize_));
  } else {
    f.setPixelSize(14);
  }
  setFont(f);
}

QSize TlxLabel::minimumSizeHint() const {
  QSize size = QLabel::minimumSizeHint();
  if (!wordWrap()) size.setWidth(0);  // a long line clips instead of widening the window
  return size;
}

QColor TlxLabel::WantedTextColor() const {
  if (textColor_.isValid()) return textColor_;
  TlxDrawState st;
  st.enabled = isEnabled();
  return TlxStyle::TextColor(StyleLookup(), st);
}

void TlxLabel::SetTextColor(const QColor& color) {
  textColor_ = color;
  ApplyLook();
  update();
}

void TlxLabel::ApplyLook() {
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, WantedTextColor());
  setPalette(pal);
}

void TlxLabel::changeEvent(QEvent* e) {
  // The style's colour depends on the enabled state, so the palette is rebuilt when that changes.
  if (e->type() == QEvent::EnabledChange) ApplyLook();
  QLabel::changeEvent(e);
}

void TlxLabel::paintEvent(QPaintEvent* e) {
  // The colour comes from the resources at paint time, so a colour change shows at once.
  const QColor want = WantedTextColor();
  // Written only when the colour differs, because changing the palette raises a change event and
  // asks for another repaint from within this one.
  if (palette().color(QPalette::WindowText) != want) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, want);
    setPalette(pal);
  }
  QLabel::paintEvent(e);
}

}  // namespace lx
