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
  if (lookup == QLatin1String("lx.label.semibold.style")) {
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  ApplyFont();
  ApplyLook();
}

void TlxLabel::SetFontSize(double px) {
  font_size_ = std::max(0.0, px);
  ApplyFont();
}

void TlxLabel::ApplyFont() {
  const bool semibold = StyleLookup() == QLatin1String("lx.label.semibold.style");
  if (!semibold && font_size_ <= 0) return;
  QFont f = font();
  if (semibold) f.setWeight(QFont::DemiBold);
  // The style's size applies only where the label has none of its own.
  if (font_size_ > 0) {
    f.setPixelSize(qRound(font_size_));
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

void TlxLabel::ApplyLook() {
  TlxDrawState st;
  st.enabled = isEnabled();
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, TlxStyle::TextColor(StyleLookup(), st));
  setPalette(pal);
}

void TlxLabel::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) ApplyLook();
  QLabel::changeEvent(e);
}

void TlxLabel::paintEvent(QPaintEvent* e) {
  // The colour comes from the resources at paint time, so a colour change shows at once.
  TlxDrawState st;
  st.enabled = isEnabled();
  const QColor want = TlxStyle::TextColor(StyleLookup(), st);
  if (palette().color(QPalette::WindowText) != want) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, want);
    setPalette(pal);
  }
  QLabel::paintEvent(e);
}

}  // namespace lx
