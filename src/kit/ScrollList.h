#pragma once

#include <QList>
#include <QRectF>
#include <typeinfo>

#include "kit/FrameListItem.h"
#include "kit/StyledLayout.h"

class QVBoxLayout;

namespace lx {

class TlxScrollBox;

// The kit's vertical list of frames: items stack downwards from the top in the order added and
// take the width of the view; the list scrolls vertically when they exceed its height and never
// horizontally. An item's contentsMargins are its room above and below (a row asking for 1 px
// above and below sets contentsMargins(…, 1, …, 1)); the list adds no spacing of its own.
//
// Indexes address the item cache: the content's child widgets in their order, as far as
// AcceptsItem takes them. The cache is built on first use and dropped whenever a child is added
// to or removed from the content, also by code that parents a widget there directly.
class TlxScrollListBase : public TlxStyledLayout {
  Q_OBJECT
 public:
  explicit TlxScrollListBase(QWidget* parent = nullptr);
  ~TlxScrollListBase() override;

  TlxScrollBox* ScrollBox() const { return scrollBox_; }

  // Frees every child of the content, from the last to the first, inside the update lock.
  void ClearItems();
  // Appends item below the last one (the list takes ownership); it follows the last item in the
  // tab order.
  void AddItem(QWidget* item);
  // Frees the item at index; an index outside 0 .. Count() - 1 changes nothing.
  void RemoveItem(int index);
  int Count() const;
  // nullptr outside 0 .. Count() - 1.
  QWidget* ItemAt(int index) const;

  // A nestable lock: while held the list does not paint, so that many items add in one go.
  void BeginUpdate();
  void EndUpdate();
  bool IsUpdating() const { return updateCount_ > 0; }

  // Selection, through the items that implement IlxFrameListItem: the index of the first selected
  // one (-1 for none); selecting by index or by item tells every such item whether it is the one.
  int ItemIndex() const;
  void SetItemIndex(int index);
  void SetSelectedItem(const IlxFrameListItem* item);

  // The greatest bottom edge (an item's margins included) among the first count items, all items
  // when count is negative; 0 without items.
  double CalcHeight(int count);
  // Scrolls item index to the top of the view; nothing outside 0 .. Count() - 1.
  void ScrollIntoView(int index);
  // The vertical position as a fraction of the scrollable range; 0 when nothing scrolls.
  double ScrollPos() const;
  int GetVScrollBarSize() const;
  bool AutoScrollMargin() const;
  void SetAutoScrollMargin(bool v);

 signals:
  // The view scrolled.
  void OnScroll();
  // The items' extent was recomputed; a handler may change bounds, and the content then takes
  // the height of the changed bounds. Direct connections only (the argument is a reference).
  void OnCalcContentBounds(QRectF& bounds);

 protected:
  // Which children of the content count as items; every widget here.
  virtual bool AcceptsItem(const QWidget* child) const;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  const QList<QWidget*>& Items() const;
  void DropCache();
  void FlushLayout();
  void CalcContentBounds();

  TlxScrollBox* scrollBox_ = nullptr;
  QVBoxLayout* stack_ = nullptr;
  mutable QList<QWidget*> cache_;
  mutable bool cacheValid_ = false;
  int updateCount_ = 0;
};

// Holds a list's update lock for a scope, released also when an exception passes.
class TlxUpdateLock {
 public:
  explicit TlxUpdateLock(TlxScrollListBase& list) : list_(list) { list_.BeginUpdate(); }
  ~TlxUpdateLock() { list_.EndUpdate(); }
  TlxUpdateLock(const TlxUpdateLock&) = delete;
  TlxUpdateLock& operator=(const TlxUpdateLock&) = delete;

 private:
  TlxScrollListBase& list_;
};

// A list whose items are of class T: only children whose class is exactly T (not a class derived
// from it) count as items.
template <class T>
class TlxScrollList : public TlxScrollListBase {
 public:
  using TlxScrollListBase::TlxScrollListBase;

  // nullptr outside 0 .. Count() - 1.
  T* GetItem(int index) const { return static_cast<T*>(ItemAt(index)); }

 protected:
  bool AcceptsItem(const QWidget* child) const override { return typeid(*child) == typeid(T); }
};

}  // namespace lx
