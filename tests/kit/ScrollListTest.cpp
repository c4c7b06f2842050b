/*
 * Checks the scrolling list: how rows stack and are measured, which children count as items, how
 * the update lock holds back painting, and how scrolling and selection work. AddItem hands a
 * widget over to the list, which frees it on removal or clearing, while Count and GetItem must
 * follow each change of the children. TlxScrollList<Row> counts widgets of exactly class Row,
 * whereas TlxScrollListBase counts any widget. Tests that depend on painting or scroll ranges show
 * the list and wait until it is exposed.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <vector>

#include "KitTestSupport.h"
#include "kit/CheckBox.h"
#include "kit/ScrollBox.h"
#include "kit/ScrollList.h"

using namespace lx;

namespace {

constexpr int kRowHeight = 24;  // 22 of row and 1 above and below

// A row as the window builds them: a check box with room around it, 1 px above and below.
class Row : public QWidget {
 public:
  explicit Row(const QString& caption = QString(), QWidget* parent = nullptr) : QWidget(parent) {
    setContentsMargins(8, 1, 0, 1);
    setFixedHeight(kRowHeight);
    auto* layout = new QHBoxLayout(this);
    // Otherwise the style's default layout margins would be added to the row's own and push the
    // box further in.
    layout->setContentsMargins(0, 0, 0, 0);
    box = new TlxCheckBox(caption, this);
    layout->addWidget(box);
  }
  TlxCheckBox* box;
};

// Adds nothing; it serves as a Row that is not of exactly that class.
class DerivedRow : public Row {};

class PaintCountingRow : public Row {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* e) override {
    ++paints;
    Row::paintEvent(e);
  }
};

// Takes part in the selection through IlxFrameListItem, which a plain Row does not implement.
class SelectableRow : public Row, public IlxFrameListItem {
 public:
  bool IsSelected() const override { return selected; }
  void SetIsSelected(bool v) override { selected = v; }
  bool selected = false;
};

// A shown list of the window's size for rows.
struct ShownList {
  // Showing does not wait for the window system, so tests that need real painting or ranges still
  // wait for exposure themselves.
  explicit ShownList(QSize size = {200, 100}) {
    list.resize(size);
    list.show();
  }
  TlxScrollList<Row> list;
};

}  // namespace

class ScrollListTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { test::RequireFontAndKitStyle(); }

  void ItemsStackFromTheTopInTheOrderAdded() {
    ShownList shown;
    TlxScrollList<Row>& list = shown.list;
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.ScrollBox()->StyleLookup(), QStringLiteral("lx.scrollbox.empty.style"));
    QCOMPARE(list.CalcHeight(-1), 0.0);
    // Made in the reverse order: the order added is what counts, on screen and for Tab.
    std::vector<Row*> rows(3);
    for (int i = 2; i >= 0; --i) rows[i] = new Row(QStringLiteral("Profile %1").arg(i));
    for (Row* row : rows) list.AddItem(row);
    QCOMPARE(list.Count(), 3);
    const int viewWidth = list.ScrollBox()->viewport()->width();
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(list.GetItem(i), rows[i]);
      QVERIFY(rows[i]->isVisible());
    }
    QCOMPARE(list.CalcHeight(-1), 3.0 * kRowHeight);
    for (int i = 0; i < 3; ++i) {
      // The rows start at 0, 24 and 48 with no gap and take the full width of the view.
      QCOMPARE(rows[i]->geometry(), QRect(0, i * kRowHeight, viewWidth, kRowHeight));
      // The row's own margins keep its box 1 from its top and bottom and 8 in.
      QCOMPARE(rows[i]->contentsRect(), QRect(8, 1, viewWidth - 8, kRowHeight - 2));
      QVERIFY(rows[i]->contentsRect().contains(rows[i]->box->geometry()));
    }
    // The argument is a number of items from the top: 2 gives 48, 0 gives 0, and 10 stops at the
    // three there are, 72. A value of -1 means all of them.
    QCOMPARE(list.CalcHeight(2), 2.0 * kRowHeight);
    QCOMPARE(list.CalcHeight(0), 0.0);
    QCOMPARE(list.CalcHeight(10), 3.0 * kRowHeight);

    QWidget* next = rows[0]->box->nextInFocusChain();
    // The focus chain also holds widgets that Tab passes over, such as the rows, so the walk goes
    // on to the first one that accepts Tab.
    while (next != nullptr && !(next->focusPolicy() & Qt::TabFocus))
      next = next->nextInFocusChain();
    QCOMPARE(next, static_cast<QWidget*>(rows[1]->box));
  }

  void IndexesOutsideTheListGiveNothing() {
    TlxScrollList<Row> list;
    QCOMPARE(list.Count(), 0);
    for (int index : {-1, 0, 1}) QVERIFY(list.GetItem(index) == nullptr);
    list.AddItem(new Row);
    list.AddItem(nullptr);
    QCOMPARE(list.Count(), 1);
    // With one item, 1 is the first index past the end. Removing or scrolling to such an index
    // must do nothing, as the count below confirms.
    for (int index : {-1, 1, 100}) {
      QVERIFY(list.GetItem(index) == nullptr);
      QVERIFY(list.ItemAt(index) == nullptr);
      list.RemoveItem(index);
      list.ScrollIntoView(index);
    }
    QCOMPARE(list.Count(), 1);
  }

  void CacheFollowsTheChildren() {
    TlxScrollList<Row> list;
    // A QPointer turns null when its object is deleted, which tells a freed row from one merely
    // taken out.
    std::vector<QPointer<Row>> rows;
    for (int i = 0; i < 3; ++i) {
      rows.emplace_back(new Row);
      list.AddItem(rows.back());
    }
    QCOMPARE(list.Count(), 3);  // the cache is built now
    // A row parented to the content directly counts as well.
    auto* direct = new Row(QString(), list.ScrollBox()->Content());
    QCOMPARE(list.Count(), 4);
    QCOMPARE(list.GetItem(3), direct);
    delete direct;
    // The row was deleted behind the list's back, so its pointer must not stay in the cache.
    QCOMPARE(list.Count(), 3);

    list.RemoveItem(0);
    QVERIFY(rows[0].isNull());
    QCOMPARE(list.Count(), 2);
    // The later items move down by one after a removal.
    QCOMPARE(list.GetItem(0), rows[1].data());
    QCOMPARE(list.GetItem(1), rows[2].data());

    // Cleared from the last to the first, and freed.
    std::vector<int> freed;
    for (int i : {1, 2}) {
      // Row 0 is gone already, so rows 1 and 2 report. No event loop runs before the check, so
      // ClearItems itself must delete them and not put it off.
      connect(rows[i], &QObject::destroyed, this, [&freed, i] { freed.push_back(i); });
    }
    list.ClearItems();
    QCOMPARE(list.Count(), 0);
    QCOMPARE(freed, (std::vector<int>{2, 1}));
    // Clearing must leave no update lock behind, or the list would stop painting.
    QVERIFY(!list.IsUpdating());
    // The list goes on working after a clear.
    list.AddItem(new Row);
    QCOMPARE(list.Count(), 1);
  }

  void OnlyItemsOfExactlyTheItemClassCount() {
    TlxScrollList<Row> list;
    auto* first = new Row;
    QPointer<QWidget> derived = new DerivedRow;
    QPointer<QWidget> label = new QLabel(QStringLiteral("not a row"));
    auto* second = new Row;
    for (QWidget* w : {static_cast<QWidget*>(first), derived.data(), label.data(),
                       static_cast<QWidget*>(second)}) {
      list.AddItem(w);
    }
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.GetItem(0), first);
    QCOMPARE(list.GetItem(1), second);
    // The bottom of its last item, which lies below the others.
    const double height = list.CalcHeight(-1);
    // QRect::bottom() is the last row of pixels inside, y + height - 1, so 1 is added: an item at
    // 60 and 24 high has its bottom() at 83 and ends at 84.
    QCOMPARE(height, double(second->geometry().bottom() + 1));
    // The derived row and the label are not counted but still take up room, so the end lies below
    // three rows, 72, and not at 48.
    QVERIFY(height > 3 * kRowHeight);

    // The untyped list takes every widget.
    TlxScrollListBase any;
    any.AddItem(new DerivedRow);
    any.AddItem(new QLabel);
    QCOMPARE(any.Count(), 2);

    list.ClearItems();  // frees every child, counted or not
    QVERIFY(derived.isNull());
    QVERIFY(label.isNull());
  }

  void UpdateLockNestsAndHoldsPaint() {
    ShownList shown;
    TlxScrollList<Row>& list = shown.list;
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    std::vector<Row*> rows;
    {
      // Two locks are held after the next line. The EndUpdate further down releases one, and the
      // other lasts until outer goes out of scope.
      TlxUpdateLock outer(list);
      list.BeginUpdate();
      for (int i = 0; i < 3; ++i) {
        rows.push_back(new PaintCountingRow);
        list.AddItem(rows.back());
      }
      QCOMPARE(list.Count(), 0);  // only PaintCountingRow items: none of class Row
      list.EndUpdate();
      QVERIFY(list.IsUpdating());
      // Runs the event loop for a while, so that a paint the lock failed to hold back would be
      // counted.
      QTest::qWait(50);
      for (Row* r : rows) QCOMPARE(static_cast<PaintCountingRow*>(r)->paints, 0);
    }
    QVERIFY(!list.IsUpdating());
    // The held-back paint comes through the event loop after the release, hence the retrying
    // check.
    QTRY_VERIFY(static_cast<PaintCountingRow*>(rows[0])->paints > 0);
    list.EndUpdate();  // one too many: harmless
    QVERIFY(!list.IsUpdating());
    QVERIFY(list.ScrollBox()->updatesEnabled());
  }

  void ScrollsVerticallyWhenItemsExceedTheView() {
    ShownList shown;
    TlxScrollList<Row>& list = shown.list;
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy scrolled(&list, &TlxScrollListBase::OnScroll);
    // The position is the scroll value divided by its maximum; with a maximum of 0 it must be 0
    // instead of a division by zero.
    QCOMPARE(list.ScrollPos(), 0.0);  // nothing to scroll
    {
      TlxUpdateLock lock(list);
      const QString wide = QStringLiteral("(Lyrimo 8) A profile name far wider than the list");
      for (int i = 0; i < 20; ++i) list.AddItem(new Row(wide));
    }
    QScrollBar* v = list.ScrollBox()->VScrollBar();
    QTRY_VERIFY(v->isVisible());
    QVERIFY(!list.ScrollBox()->HScrollBar()->isVisible());
    const int viewHeight = list.ScrollBox()->viewport()->height();
    // Twenty rows are 480 high, so a view of 100 leaves a range of 380.
    QCOMPARE(v->maximum(), 20 * kRowHeight - viewHeight);
    QCOMPARE(list.GetVScrollBarSize(), 16);
    const int viewWidth = list.ScrollBox()->viewport()->width();
    QCOMPARE(viewWidth, 200 - 16);
    // The rows take the 184 left beside the scroll bar; their long captions neither widen them nor
    // bring up the horizontal bar.
    for (int i = 0; i < list.Count(); ++i) QCOMPARE(list.GetItem(i)->width(), viewWidth);

    list.ScrollIntoView(10);
    // The row comes to the top of the view: row 10 starts at 240, which in a range of 380 is a
    // position of about 0.63.
    QCOMPARE(v->value(), 10 * kRowHeight);
    QCOMPARE(list.ScrollPos(), double(10 * kRowHeight) / double(v->maximum()));
    QVERIFY(scrolled.count() > 0);
    list.ScrollIntoView(19);  // as far as the range goes
    // Row 19 starts at 456, beyond the maximum, so the value stops there and the position is 1.
    QCOMPARE(v->value(), v->maximum());
    QCOMPARE(list.ScrollPos(), 1.0);

    QVERIFY(!list.AutoScrollMargin());
    list.SetAutoScrollMargin(true);
    QVERIFY(list.ScrollBox()->AutoScrollMargin());
  }

  void RowsAddedBeforeShowingScrollOnceShown() {
    // Not a ShownList, because here the rows must go in before the list is first shown.
    TlxScrollList<Row> list;
    list.resize(200, 100);
    for (int i = 0; i < 10; ++i) list.AddItem(new Row);
    QCOMPARE(list.CalcHeight(-1), 10.0 * kRowHeight);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.ScrollIntoView(5);
    // Row 5 starts at 120, within the range of 140 that ten rows leave in a view of 100.
    QCOMPARE(list.ScrollBox()->VScrollBar()->value(), 5 * kRowHeight);
  }

  void SelectionGoesThroughTheItemInterface() {
    // The base class is needed, as TlxScrollList<Row> would not count a SelectableRow.
    TlxScrollListBase list;
    std::vector<SelectableRow*> selectable;
    for (int i = 0; i < 3; ++i) {
      // The items become selectable 0, the plain row, selectable 1 and selectable 2, so selectable
      // 1 has index 2 and selectable 2 has index 3.
      if (i == 1) list.AddItem(new Row);  // takes no part, but has its index
      selectable.push_back(new SelectableRow);
      list.AddItem(selectable.back());
    }
    QCOMPARE(list.ItemIndex(), -1);
    list.SetItemIndex(2);
    QCOMPARE(list.ItemIndex(), 2);
    QVERIFY(!selectable[0]->selected && selectable[1]->selected && !selectable[2]->selected);
    list.SetSelectedItem(selectable[2]);
    QCOMPARE(list.ItemIndex(), 3);
    // Selecting another item must deselect the one before.
    QVERIFY(!selectable[1]->selected);
    list.SetItemIndex(1);  // the plain row: nothing selected
    QCOMPARE(list.ItemIndex(), -1);
  }

  void ContentBoundsMayBeWidenedByTheirHandler() {
    ShownList shown;
    TlxScrollList<Row>& list = shown.list;
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    int asked = 0;
    connect(&list, &TlxScrollListBase::OnCalcContentBounds, this, [&asked](QRectF& bounds) {
      ++asked;
      // The bounds come by reference, so the change goes back to the list. They must be computed
      // afresh for each call, or repeated calls would add 200 again and again.
      bounds.setHeight(bounds.height() + 200);
    });
    for (int i = 0; i < 2; ++i) list.AddItem(new Row);
    QScrollBar* v = list.ScrollBox()->VScrollBar();
    const int viewHeight = list.ScrollBox()->viewport()->height();
    // 48 of rows and the added 200 make 248, a range of 148 in a view of 100. The range may be
    // updated only after pending events, so the check retries.
    QTRY_COMPARE(v->maximum(), 2 * kRowHeight + 200 - viewHeight);
    QVERIFY(asked > 0);
  }
};

QTEST_MAIN(ScrollListTest)
#include "ScrollListTest.moc"
