#include "kit/ScrollList.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QMetaMethod>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "kit/ScrollBox.h"

namespace lx {

TlxScrollListBase::TlxScrollListBase(QWidget* parent) : TlxStyledLayout(parent) {
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  scrollBox_ = new TlxScrollBox(this);
  scrollBox_->SetStyleLookup(QStringLiteral("lx.scrollbox.empty.style"));
  scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fill->addWidget(scrollBox_);

  QWidget* content = scrollBox_->Content();
  // Items take the view's width, however wide their own text would like to be.
  content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  stack_ = new QVBoxLayout(content);
  stack_->setContentsMargins(0, 0, 0, 0);
  stack_->setSpacing(0);
  stack_->addStretch(1);  // keeps the items at the top when they are fewer than the view holds
  content->installEventFilter(this);

  connect(scrollBox_->VScrollBar(), &QScrollBar::valueChanged, this, [this] { emit OnScroll(); });
}

TlxScrollListBase::~TlxScrollListBase() {
  // The items go with the scroll box after this body; their removal is nothing to us any more.
  scrollBox_->Content()->removeEventFilter(this);
  disconnect(scrollBox_->VScrollBar(), nullptr, this, nullptr);
}

bool TlxScrollListBase::AcceptsItem(const QWidget*) const {
  return true;
}

bool TlxScrollListBase::eventFilter(QObject* watched, QEvent* e) {
  if (watched == scrollBox_->Content()) {
    if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved) {
      DropCache();
    } else if (e->type() == QEvent::LayoutRequest) {
      CalcContentBounds();
    }
  }
  return TlxStyledLayout::eventFilter(watched, e);
}

void TlxScrollListBase::DropCache() {
  cacheValid_ = false;
  cache_.clear();
}

const QList<QWidget*>& TlxScrollListBase::Items() const {
  if (!cacheValid_) {
    cache_.clear();
    for (QObject* child : scrollBox_->Content()->children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (w != nullptr && AcceptsItem(w)) cache_.append(w);
    }
    cacheValid_ = true;
  }
  return cache_;
}

int TlxScrollListBase::Count() const {
  return int(Items().size());
}

QWidget* TlxScrollListBase::ItemAt(int index) const {
  const QList<QWidget*>& items = Items();
  return index >= 0 && index < items.size() ? items[index] : nullptr;
}

void TlxScrollListBase::ClearItems() {
  TlxUpdateLock lock(*this);
  const QObjectList children = scrollBox_->Content()->children();
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    if ((*it)->isWidgetType()) delete *it;
  }
  DropCache();
}

void TlxScrollListBase::AddItem(QWidget* item) {
  if (item == nullptr) return;
  // The stack ends with its stretch; the last item, if any, sits just above it.
  const int end = stack_->count() - 1;
  QWidget* last = end > 0 ? stack_->itemAt(end - 1)->widget() : nullptr;
  QWidget* content = scrollBox_->Content();
  const bool show = content->isVisible() &&
                    !(item->isHidden() && item->testAttribute(Qt::WA_WState_ExplicitShowHide));
  stack_->insertWidget(end, item);
  // Shown now rather than later from the event loop, so that it counts as shown at once.
  if (show) item->show();
  if (last != nullptr) QWidget::setTabOrder(last, item);
}

void TlxScrollListBase::RemoveItem(int index) {
  QWidget* item = ItemAt(index);
  if (item == nullptr) return;
  TlxUpdateLock lock(*this);
  DropCache();
  stack_->removeWidget(item);
  delete item;
}

void TlxScrollListBase::BeginUpdate() {
  if (updateCount_++ == 0) scrollBox_->setUpdatesEnabled(false);
}

void TlxScrollListBase::EndUpdate() {
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0) scrollBox_->setUpdatesEnabled(true);
}

int TlxScrollListBase::ItemIndex() const {
  const QList<QWidget*>& items = Items();
  for (int i = 0; i < items.size(); ++i) {
    const auto* item = dynamic_cast<const IlxFrameListItem*>(items[i]);
    if (item != nullptr && item->IsSelected()) return i;
  }
  return -1;
}

void TlxScrollListBase::SetItemIndex(int index) {
  const QList<QWidget*> items = Items();  // a copy: a selection change may add or remove children
  for (int i = 0; i < items.size(); ++i) {
    if (auto* item = dynamic_cast<IlxFrameListItem*>(items[i])) item->SetIsSelected(i == index);
  }
}

void TlxScrollListBase::SetSelectedItem(const IlxFrameListItem* selected) {
  const QList<QWidget*> items = Items();
  for (QWidget* w : items) {
    if (auto* item = dynamic_cast<IlxFrameListItem*>(w)) item->SetIsSelected(item == selected);
  }
}

void TlxScrollListBase::FlushLayout() {
  // Adding or removing items posts layout requests to the content and, once it has laid out, to
  // the scroll box; each round may post the next. Until they are handled, neither the items'
  // places nor the scroll range are current.
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
  // A list that is not shown yet hears nothing of its scroll box: give the content the height its
  // items need and place them, as the scroll box will once shown.
  QWidget* content = scrollBox_->Content();
  const int needed = stack_->totalMinimumSize().height();
  if (content->height() < needed) content->resize(content->width(), needed);
  stack_->setGeometry(content->contentsRect());
}

double TlxScrollListBase::CalcHeight(int count) {
  FlushLayout();
  const QList<QWidget*>& items = Items();
  const qsizetype n = count < 0 ? items.size() : std::min<qsizetype>(count, items.size());
  int bottom = 0;
  for (qsizetype i = 0; i < n; ++i) bottom = std::max(bottom, items[i]->geometry().bottom() + 1);
  return bottom;
}

void TlxScrollListBase::ScrollIntoView(int index) {
  QWidget* item = ItemAt(index);
  if (item == nullptr) return;
  FlushLayout();
  scrollBox_->ScrollIntoView(item, true);
}

double TlxScrollListBase::ScrollPos() const {
  const QScrollBar* bar = scrollBox_->VScrollBar();
  const int range = bar->maximum() - bar->minimum();
  if (range <= 0) return 0;  // nothing to scroll: at the top, not a division by zero
  return double(bar->value() - bar->minimum()) / double(range);
}

int TlxScrollListBase::GetVScrollBarSize() const {
  return scrollBox_->GetVScrollBarSize();
}

bool TlxScrollListBase::AutoScrollMargin() const {
  return scrollBox_->AutoScrollMargin();
}

void TlxScrollListBase::SetAutoScrollMargin(bool v) {
  scrollBox_->SetAutoScrollMargin(v);
}

void TlxScrollListBase::CalcContentBounds() {
  static const QMetaMethod kSignal =
      QMetaMethod::fromSignal(&TlxScrollListBase::OnCalcContentBounds);
  if (!isSignalConnected(kSignal)) return;
  QWidget* content = scrollBox_->Content();
  const QSize natural = stack_->minimumSize();
  QRectF bounds(0, 0, content->width(), natural.height());
  emit OnCalcContentBounds(bounds);
  const int height = std::max(0, int(std::ceil(bounds.height())));
  if (content->minimumHeight() != height) content->setMinimumHeight(height);
}

}  // namespace lx
