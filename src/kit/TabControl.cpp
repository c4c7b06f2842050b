/*
 * Wraps a stacked widget so that pages are added and chosen by index, with frame, background fill
 * and focus switched off. The style lookup is kept through TlxStyle.
 */
#include "kit/TabControl.h"

#include "kit/Style.h"

namespace lx {

TlxTabControl::TlxTabControl(QWidget* parent) : QStackedWidget(parent) {
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::NoFocus);
  SetStyleLookup(QStringLiteral("lx.empty.style"));
}

QString TlxTabControl::StyleLookup() const {
  return TlxStyle::StyleLookupOf(this);
}

void TlxTabControl::SetStyleLookup(const QString& lookup) {
  TlxStyle::SetStyleLookupOf(this, lookup);
}

int TlxTabControl::AddPage(QWidget* page) {
  return addWidget(page);
}

void TlxTabControl::SetTabIndex(int index) {
  // With no pages count() is 0, so even index 0 is rejected.
  if (index < 0 || index >= count()) return;
  setCurrentIndex(index);
}

}  // namespace lx
