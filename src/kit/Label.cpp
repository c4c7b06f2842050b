#include "kit/Label.h"

#include <QEvent>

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
    QFont f = font();
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  ApplyLook();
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
