/*
 * A scroll area that follows the keyboard focus, scrolls given rectangles or controls into view,
 * and can reserve room at the right for a scroll bar that is not showing. Focus changes arrive
 * from the application object and end in the rectangle form of ScrollIntoView, which moves the
 * scroll bars. The style lookup decides whether a background is painted.
 */
#include "kit/ScrollBox.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include "kit/Style.h"

namespace lx {

TlxScrollBox::TlxScrollBox(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setBackgroundRole(QPalette::Base);
  SetStyleLookup(QStringLiteral("lx.scrollbox.style"));
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  setWidget(content);
  viewport()->setAutoFillBackground(false);
  // A new range can make the bar appear or vanish, which changes the margin needed.
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { ApplyMargin(); });
  // The field starts as false, so this call passes the setter's equality check and makes the
  // connection.
  SetAutoScrollFocus(true);
}

TlxScrollBox::~TlxScrollBox() {
  // Cut before the base destructors run: destroying children can move the focus, and the handler
  // would then run on a partly destroyed box.
  disconnect(focusConnection_);
}

QString TlxScrollBox::StyleLookup() const {
  return TlxStyle::StyleLookupOf(this);
}

void TlxScrollBox::SetStyleLookup(const QString& lookup) {
  TlxStyle::SetStyleLookupOf(this, lookup);
  // The scroll bars draw no track: the content background, if any, shows beneath them.
  setAutoFillBackground(lookup != QLatin1String("lx.scrollbox.empty.style"));
  viewport()->update();
}

void TlxScrollBox::SetAutoScrollFocus(bool v) {
  if (v == autoScrollFocus_) return;
  autoScrollFocus_ = v;
  disconnect(focusConnection_);
  if (v) {
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget* o, QWidget* n) { OnFocusChanged(o, n); });
  }
}

void TlxScrollBox::OnFocusChanged(QWidget*, QWidget* now) {
  if (now == nullptr || widget() == nullptr) return;
  QWidget* parent = now->parentWidget();
  // Only children and grandchildren of the content count; focus deeper down does not scroll the
  // box.
  if (parent == widget() || (parent != nullptr && parent->parentWidget() == widget())) {
    ScrollInView(now);
  }
}

void TlxScrollBox::ScrollIntoView(QRect r, bool scrollToTop) {
  const int w = viewport()->width();
  const int h = viewport()->height();
  int dx = 0;
  if (r.left() < 0) {
    dx = r.left();
  } else if (r.x() + r.width() > w) {
    // A rectangle wider than the view is cut to the view's width, so its left edge ends up at the
    // view's left. In a 300 wide view, x 50 and width 400 give dx 50; x 250 and width 100 also
    // give 50, which just shows the right edge.
    if (r.width() > w) r.setWidth(w);
    dx = r.x() + r.width() - w;
  }
  int dy = 0;
  if (scrollToTop) {
    // Applies even when the rectangle is already in view. The scroll bar limits the value to its
    // range, so an item near the end may stop short of the top.
    dy = r.top();
  } else if (r.top() < 0) {
    dy = r.top();
  } else if (r.y() + r.height() > h) {
    if (r.height() > h) r.setHeight(h);
    dy = r.y() + r.height() - h;
  }
  if (dx != 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
  if (dy != 0) verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void TlxScrollBox::ScrollIntoView(QWidget* control, bool scrollToTop) {
  if (control == nullptr) return;
  // Going through global coordinates works for a control at any depth and takes the current scroll
  // position into account.
  const QPoint topLeft = viewport()->mapFromGlobal(control->mapToGlobal(QPoint(0, 0)));
  ScrollIntoView(QRect(topLeft, control->size()), scrollToTop);
}

void TlxScrollBox::ResetToTop() {
  verticalScrollBar()->setValue(0);
}

int TlxScrollBox::GetVScrollBarSize() const {
  if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) return 0;
  return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
}

int TlxScrollBox::GetAutoMarginSize() const {
  if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
    // A showing bar already takes its own room. Otherwise its width is reserved, so the content
    // keeps its width when the bar comes and goes. isVisibleTo gives a useful answer even before
    // the box itself is shown.
    return verticalScrollBar()->isVisibleTo(this) ? 0 : GetVScrollBarSize();
  }
  // Without a bar of our own: what the look's scroll bars take (overlay bars take little).
  return style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this) ? 7 : 18;
}

void TlxScrollBox::SetAutoScrollMargin(bool v) {
  if (v == autoScrollMargin_) return;
  autoScrollMargin_ = v;
  ApplyMargin();
}

void TlxScrollBox::ApplyMargin() {
  const int margin = autoScrollMargin_ ? GetAutoMarginSize() : 0;
  // New margins resize the viewport and can bring another range change back here; setting them
  // only when they differ ends that cycle.
  if (viewportMargins().right() != margin) setViewportMargins(0, 0, margin, 0);
}

void TlxScrollBox::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  ApplyMargin();
}

void TlxScrollBox::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  if (TlxStyle::StyleLookupOf(this) == QLatin1String("lx.scrollbox.style")) {
    TlxStyle::DrawTemplate(p, QStringLiteral("lx.window.1.style"), viewport()->rect(), {});
  }
}

TlxScrollBox* TlxScrollBox::GetParentScrollBox(QWidget* control) {
  // The search starts at the parent, so a scroll box passed in finds the box around it and not
  // itself.
  for (QWidget* w = control != nullptr ? control->parentWidget() : nullptr; w != nullptr;
       w = w->parentWidget()) {
    if (auto* box = qobject_cast<TlxScrollBox*>(w)) return box;
  }
  return nullptr;
}

}  // namespace lx
