/*
 * Paints a widget's background from the template its style lookup names. The lookup is stored
 * through TlxStyle and read again at each paint, so this class holds no copy.
 */
#include "kit/StyledLayout.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/Style.h"

namespace lx {

TlxStyledLayout::TlxStyledLayout(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
}

TlxStyledLayout::TlxStyledLayout(const QString& styleLookup, QWidget* parent)
    : TlxStyledLayout(parent) {
  SetStyleLookup(styleLookup);
}

QString TlxStyledLayout::StyleLookup() const {
  return TlxStyle::StyleLookupOf(this);
}
void TlxStyledLayout::SetStyleLookup(const QString& lookup) {
  TlxStyle::SetStyleLookupOf(this, lookup);
}

void TlxStyledLayout::paintEvent(QPaintEvent*) {
  QPainter p(this);
  TlxDrawState st;
  st.enabled = isEnabled();
  TlxStyle::DrawTemplate(p, StyleLookup(), rect(), st);
}

void TlxStyledLayout::mousePressEvent(QMouseEvent* e) {
  // An ignored mouse event is passed on by Qt to the parent widget.
  e->ignore();
}

}  // namespace lx
