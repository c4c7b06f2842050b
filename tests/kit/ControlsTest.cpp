#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include "KitTestSupport.h"
#include "kit/Button.h"
#include "kit/CheckBox.h"
#include "kit/ComboBox.h"
#include "kit/ComboListBox.h"
#include "kit/Edit.h"
#include "kit/Form.h"
#include "kit/Glyph.h"
#include "kit/ImageCollection.h"
#include "kit/Label.h"
#include "kit/ProgressBar.h"
#include "kit/ScrollBox.h"
#include "kit/SpeedButton.h"
#include "kit/Style.h"
#include "kit/TabControl.h"

using namespace lx;

namespace {

constexpr int kPastSuppression = 300;

void Click(QWidget* w, QPoint at = QPoint()) {
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
}

// Where the style draws the box of a check box: clicks go there, not to the centre.
QPoint IndicatorCentre(TlxCheckBox* box) {
  return box->IndicatorRect().center();
}

// The lightest pixel of a grab: on the dark look, where the text is drawn at its strongest.
int LightestGray(const QImage& img) {
  int best = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) best = std::max(best, qGray(img.pixel(x, y)));
  }
  return best;
}

}  // namespace

class ControlsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { test::RequireFontAndKitStyle(); }

  // --- buttons ---

  void GroupOfSpeedButtonsKeepsOneSelected() {
    TlxForm form;
    auto* layout = new QHBoxLayout(&form);
    auto* exp = new TlxSpeedButton(QStringLiteral("Export Profiles"), &form);
    auto* imp = new TlxSpeedButton(QStringLiteral("Import Profiles"), &form);
    for (auto* b : {exp, imp}) {
      b->SetGroupName(QStringLiteral("  TabButtons "));
      layout->addWidget(b);
    }
    exp->SetIsSelected(true);  // asked before it stays selected: remembered
    for (auto* b : {exp, imp}) b->SetStaysSelected(true);
    imp->SetGroupName(QStringLiteral("tabbuttons"));  // groups match ignoring case
    form.show();
    QVERIFY(exp->IsSelected());
    QCOMPARE(exp->GroupName(), QStringLiteral("TabButtons"));
    QCOMPARE(exp->focusPolicy(), Qt::NoFocus);

    QSignalSpy expChange(exp, &TlxCustomButton::OnChange);
    QSignalSpy expSelect(exp, &TlxCustomButton::OnSelect);
    QSignalSpy impSelect(imp, &TlxCustomButton::OnSelect);
    QSignalSpy impChange(imp, &TlxCustomButton::OnChange);

    Click(imp);
    QVERIFY(imp->IsSelected());
    QVERIFY(!exp->IsSelected());
    QCOMPARE(impSelect.count(), 1);
    QCOMPARE(impChange.count(), 1);
    QCOMPARE(expChange.count(), 0);  // cleared silently
    QCOMPARE(expSelect.count(), 0);

    QTest::qWait(kPastSuppression);
    Click(imp);  // the selected member stays selected and still reports the click
    QVERIFY(imp->IsSelected());
    QCOMPARE(impSelect.count(), 2);
    QCOMPARE(impChange.count(), 1);

    imp->SetIsSelected(false);  // refused in a group without AllowAllUnSelected
    QVERIFY(imp->IsSelected());
    imp->SetAllowAllUnSelected(true);
    imp->SetIsSelected(false);
    QVERIFY(!imp->IsSelected());
  }

  void GroupNamesThatMeanNoGroup() {
    TlxSpeedButton b;
    for (const char* name : {"", "  ", "0", "-1", " 0 "}) {
      b.SetGroupName(QString::fromLatin1(name));
      QVERIFY2(!b.InGroup(), name);
    }
    b.SetGroupName(QStringLiteral("1"));
    QVERIFY(b.InGroup());
    b.SetStaysSelected(true);
    b.SetIsSelected(true);
    b.SetStaysSelected(false);  // clears the selection
    QVERIFY(!b.IsSelected());
  }

  void TwoFastClicksCountOnce() {
    TlxForm form;
    auto* b = new TlxButton(QStringLiteral("Go"), &form);
    b->resize(80, 25);
    form.show();
    QSignalSpy clicks(b, &QAbstractButton::clicked);
    QSignalSpy selects(b, &TlxCustomButton::OnSelect);
    Click(b);
    Click(b);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(selects.count(), 1);
    QTest::qWait(kPastSuppression);
    Click(b);
    QCOMPARE(clicks.count(), 2);
    QTest::qWait(kPastSuppression);
    // A press that arrives as a double click is ignored, and so is its release.
    const QPointF at = b->rect().center();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, b->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b, &dbl);
    QVERIFY(!b->IsPressed());
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(selects.count(), 2);
    // Released outside: no click, no select.
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(selects.count(), 2);
  }

  // Focus on a check box must be found at a glance, not only in its box's 1-unit stroke.
  void AFocusedCheckBoxShowsAFrameInTheHighlightColour() {
    TlxForm form;
    auto* box = new TlxCheckBox(QStringLiteral("Include media resources"), &form);
    auto* other = new TlxButton(QStringLiteral("Other"), &form);
    box->setGeometry(10, 10, 220, 22);
    other->setGeometry(10, 40, 80, 25);
    form.resize(250, 80);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QRgb highlight = TlxStyle::Color("lx.highlight.clr").rgb();
    const auto highlighted = [&] {
      const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
      int count = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 30; x < image.width(); ++x) count += image.pixel(x, y) == highlight;
      }
      return count;
    };
    other->setFocus();
    QCOMPARE(highlighted(), 0);
    box->setFocus();
    QVERIFY(box->hasFocus());
    QVERIFY(highlighted() > 40);
  }

  // A tab reached with the keyboard must still look selected, or the user cannot tell which
  // page it stands for; its focus shows as a frame in the highlight colour on top.
  void AFocusedTabKeepsItsSelectedLook() {
    TlxForm form;
    auto* tab = new TlxSpeedButton(QStringLiteral("Export Profiles"), &form);
    auto* other = new TlxButton(QStringLiteral("Other"), &form);
    tab->SetStyleLookup(QStringLiteral("lx.tabbarbutton.3.style"));
    tab->SetStaysSelected(true);
    tab->SetIsSelected(true);
    tab->setFocusPolicy(Qt::TabFocus);
    tab->setGeometry(10, 10, 130, 33);
    other->setGeometry(10, 50, 80, 25);
    form.resize(200, 90);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const auto image = [&] { return tab->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    other->setFocus();
    const QImage unfocused = image();
    tab->setFocus();
    QVERIFY(tab->hasFocus());
    const QImage focused = image();
    // The selected underline is the same with the focus as without it.
    const int underline = unfocused.height() - 4;
    for (int x = 0; x < unfocused.width() - 1; ++x) {
      QCOMPARE(focused.pixel(x, underline), unfocused.pixel(x, underline));
    }
    const QRgb highlight = TlxStyle::Color("lx.highlight.clr").rgb();
    int framed = 0;
    for (int y = 0; y < focused.height() - 6; ++y) {
      for (int x = 0; x < focused.width(); ++x) framed += focused.pixel(x, y) == highlight;
    }
    QVERIFY(framed > 40);
  }

  void KeysOnAFocusedButtonPressIt() {
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers mods;
      int clicks;
    } keys[] = {
        {Qt::Key_Space, Qt::NoModifier, 1},     {Qt::Key_Return, Qt::NoModifier, 1},
        {Qt::Key_Enter, Qt::KeypadModifier, 1}, {Qt::Key_Space, Qt::ControlModifier, 0},
        {Qt::Key_Return, Qt::ShiftModifier, 0},
    };
    for (const auto& k : keys) {
      TlxForm form;
      auto* b = new TlxButton(QStringLiteral("Go"), &form);
      b->SetModalResult(mrOk);
      form.show();
      QSignalSpy clicks(b, &QAbstractButton::clicked);
      QSignalSpy selects(b, &TlxCustomButton::OnSelect);
      b->setFocus();
      QTest::keyClick(b, k.key, k.mods);
      QCOMPARE(clicks.count(), k.clicks);
      QCOMPARE(selects.count(), k.clicks);
      // A key press applies the modal result as a click does.
      QCOMPARE(form.ModalResult(), k.clicks ? mrOk : mrNone);
    }
  }

  void ButtonStateFlags() {
    TlxForm form;
    auto* b = new TlxButton(QStringLiteral("Go"), &form);
    form.show();
    QApplication::setActiveWindow(&form);
    b->clearFocus();
    QVERIFY(b->IsNormal());
    QCOMPARE(b->StyleState(), TlxStyleState::Normal);
    b->setFocus();
    QTRY_VERIFY(b->hasFocus());
    QVERIFY(b->IsFramed());
    QCOMPARE(b->StyleState(), TlxStyleState::Focused);
    b->SetStaysSelected(true);
    b->SetIsSelected(true);
    QVERIFY(b->IsSelectedEx());
    // Framed comes last and wins, but not over the selection of a button that stays selected:
    // a tab reached with the keyboard must still show which page is chosen.
    QCOMPARE(b->StyleState(), TlxStyleState::Selected);
    b->SetIsSelected(false);
    QCOMPARE(b->StyleState(), TlxStyleState::Focused);
    b->SetIsSelected(true);
    b->clearFocus();
    QCOMPARE(b->StyleState(), TlxStyleState::Selected);
  }

  // --- check box ---

  void GrayedSetSilentlyThenClickedChecks() {
    TlxForm form;
    auto* box = new TlxCheckBox(QStringLiteral("Select All"), &form);
    box->adjustSize();
    form.show();
    QSignalSpy change(box, &TlxCheckBox::OnChange);
    box->StateNoChange(cbGrayed);
    QCOMPARE(box->State(), cbGrayed);
    QVERIFY(box->IsGrayed());
    QCOMPARE(change.count(), 0);
    Click(box, IndicatorCentre(box));
    QCOMPARE(box->State(), cbChecked);
    QVERIFY(!box->IsGrayed());
    QCOMPARE(change.count(), 1);
    Click(box, IndicatorCentre(box));
    QCOMPARE(box->State(), cbUnchecked);
    QCOMPARE(change.count(), 2);
  }

  void DisabledBoxReadsUncheckedButKeepsItsValue() {
    QWidget parent;
    auto* box = new TlxCheckBox(QStringLiteral("Include media resources"), &parent);
    box->SetIsChecked(true);
    QVERIFY(box->IsChecked());
    box->setEnabled(false);
    QVERIFY(!box->IsChecked());
    QCOMPARE(box->State(), cbUnchecked);
    box->setEnabled(true);
    QVERIFY(box->IsChecked());
    parent.setEnabled(false);  // effectively disabled through a parent
    QVERIFY(!box->IsChecked());
    parent.setEnabled(true);
    QVERIFY(box->IsChecked());
  }

  void StateWritesAndNotices() {
    TlxCheckBox box;
    QSignalSpy change(&box, &TlxCheckBox::OnChange);
    box.SetState(cbChecked);
    QCOMPARE(change.count(), 1);
    box.SetState(cbChecked);  // equal: nothing
    QCOMPARE(change.count(), 1);
    box.SetState(cbGrayed);
    QVERIFY(!box.IsChecked() && box.IsGrayed());
    QCOMPARE(change.count(), 2);
    box.SetState(cbUnchecked);
    QVERIFY(!box.IsGrayed());
    QCOMPARE(change.count(), 2);
    box.CheckedNoChange(true);
    box.CheckedNoChange(true);
    QVERIFY(box.IsChecked());
    QCOMPARE(change.count(), 2);
    box.StateNoChange(cbUnchecked);
    QCOMPARE(box.State(), cbUnchecked);
    QCOMPARE(change.count(), 2);
    box.SetIsGrayed(true);
    box.SetIsChecked(true);  // becoming checked clears grayed
    QVERIFY(!box.IsGrayed());
    QCOMPARE(change.count(), 3);
  }

  // --- combo box ---

  void ComboIndexRules() {
    TlxComboBox combo;
    QSignalSpy change(&combo, &TlxComboBox::OnChange);
    QCOMPARE(combo.ItemIndex(), -1);
    combo.SetItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    combo.SetItemIndex(1);
    QCOMPARE(combo.Text(), QStringLiteral("B"));
    QCOMPARE(change.count(), 1);
    combo.SetItemIndex(5);
    QCOMPARE(combo.Text(), QString());
    QCOMPARE(combo.ItemIndex(), 5);
    QCOMPARE(change.count(), 2);
    combo.SetItemIndex(-1);  // text stays empty: no notice
    QCOMPARE(change.count(), 2);
    combo.ItemIndexNoChange(2);
    QCOMPARE(combo.Text(), QStringLiteral("C"));
    QCOMPARE(change.count(), 2);
    combo.SetItems({QStringLiteral("X"), QStringLiteral("Y")});  // index 2 now out of range
    QCOMPARE(combo.Text(), QString());
    QCOMPARE(combo.ItemIndex(), 2);
    QCOMPARE(change.count(), 2);
    combo.Clear();
    QCOMPARE(combo.ItemIndex(), -1);
    QCOMPARE(combo.Count(), 0);
    QCOMPARE(combo.Text(), QString());
  }

  void ComboTypeAhead() {
    TlxComboBox combo;
    combo.SetItems({QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Beta 2")});
    QTest::keyClick(&combo, Qt::Key_B);
    QTest::keyClick(&combo, Qt::Key_E);
    QCOMPARE(combo.ItemIndex(), 1);
    QTest::keyClick(&combo, Qt::Key_T);
    QTest::keyClick(&combo, Qt::Key_A);
    QTest::keyClick(&combo, Qt::Key_Space);
    QCOMPARE(combo.ItemIndex(), 2);
    QTest::keyClick(&combo, Qt::Key_Q);  // no match keeps the index
    QCOMPARE(combo.ItemIndex(), 2);
    QTest::qWait(800);
    QTest::keyClick(&combo, Qt::Key_A);  // a new search after the pause
    QCOMPARE(combo.ItemIndex(), 0);
    QTest::keyClick(&combo, Qt::Key_Backspace);  // emptied search: the first item
    QCOMPARE(combo.ItemIndex(), 0);
    QTest::qWait(800);
    QTest::keyClick(&combo, Qt::Key_B, Qt::ShiftModifier);  // shifted characters take no part
    QCOMPARE(combo.ItemIndex(), 0);
  }

  void ComboNavigationKeys() {
    TlxComboBox combo;
    QStringList items;
    for (int i = 0; i < 20; ++i) items << QStringLiteral("Item %1").arg(i);
    combo.SetItems(items);
    struct Step {
      Qt::Key key;
      Qt::KeyboardModifiers mods;
      int expected;
    };
    const Step steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 0},      {Qt::Key_Down, Qt::NoModifier, 1},
        {Qt::Key_Right, Qt::NoModifier, 2},     {Qt::Key_Up, Qt::NoModifier, 1},
        {Qt::Key_Left, Qt::NoModifier, 0},      {Qt::Key_Up, Qt::NoModifier, 0},
        {Qt::Key_PageDown, Qt::NoModifier, 8},  {Qt::Key_PageDown, Qt::NoModifier, 16},
        {Qt::Key_PageDown, Qt::NoModifier, 19}, {Qt::Key_PageDown, Qt::NoModifier, 19},
        {Qt::Key_PageUp, Qt::NoModifier, 11},   {Qt::Key_Home, Qt::ControlModifier, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 0},    {Qt::Key_End, Qt::ShiftModifier, 19},
        {Qt::Key_Down, Qt::NoModifier, 19},     {Qt::Key_Up, Qt::ControlModifier, 19},
    };
    for (const Step& s : steps) {
      QTest::keyClick(&combo, s.key, s.mods);
      QCOMPARE(combo.ItemIndex(), s.expected);
    }
    TlxComboBox empty;
    QTest::keyClick(&empty, Qt::Key_Down);
    QCOMPARE(empty.ItemIndex(), -1);
  }

  void ComboDropDownSizeAndClose() {
    TlxForm form;
    auto* combo = new TlxComboBox(&form);
    combo->setGeometry(10, 10, 150, 28);
    QStringList items;
    for (int i = 0; i < 12; ++i) items << QStringLiteral("Lyrimo %1").arg(i);
    combo->SetItems(items);
    combo->SetItemHeight(20);
    combo->SetItemIndex(3);
    form.resize(300, 200);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QSignalSpy popup(combo, &TlxComboBox::OnPopup);
    QSignalSpy closed(combo, &TlxComboBox::OnClosePopup);
    QSignalSpy change(combo, &TlxComboBox::OnChange);
    combo->DropDown();
    QVERIFY(combo->DroppedDown());
    QCOMPARE(popup.count(), 1);
    QWidget* p = combo->Popup();
    // As wide as the box: a wider list would stand out past a box at the window's edge.
    QCOMPARE(p->width(), 150);
    QCOMPARE(p->height(), 2 * 2 + 8 * 20);
    QCOMPARE(combo->ListBox()->currentRow(), 3);

    // Esc restores the index held when it opened.
    QTest::keyClick(combo->ListBox(), Qt::Key_Down);
    QCOMPARE(combo->ItemIndex(), 4);
    QTest::keyClick(combo->ListBox(), Qt::Key_Escape);
    QVERIFY(!combo->DroppedDown());
    QCOMPARE(combo->ItemIndex(), 3);
    QCOMPARE(closed.count(), 1);

    // A row chosen in the list is applied after the popup closes, with a notice.
    change.clear();
    combo->DropDown();
    combo->ListBox()->setCurrentRow(7);
    QTest::keyClick(combo->ListBox(), Qt::Key_F4);
    QVERIFY(!combo->DroppedDown());
    QTRY_COMPARE(combo->ItemIndex(), 7);
    QCOMPARE(change.count(), 1);
    QTRY_VERIFY(combo->Popup() == nullptr);

    // No items: the popup events run and nothing opens.
    TlxComboBox empty(&form);
    QSignalSpy ep(&empty, &TlxComboBox::OnPopup);
    QSignalSpy ec(&empty, &TlxComboBox::OnClosePopup);
    empty.DropDown();
    QVERIFY(!empty.DroppedDown());
    QCOMPARE(ep.count(), 1);
    QCOMPARE(ec.count(), 1);
  }

  void ClickOnTheComboClosesItsListForGood() {
    TlxForm form;
    auto* combo = new TlxComboBox(&form);
    combo->setGeometry(10, 10, 150, 28);
    combo->SetItems({QStringLiteral("Lyrimo 7"), QStringLiteral("Lyrimo 8")});
    form.resize(300, 200);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSignalSpy closed(combo, &TlxComboBox::OnClosePopup);
    Click(combo);
    QVERIFY(combo->DroppedDown());
    // On Windows Qt replays the press that closed a popup to the widget below it; for the combo
    // box that press would drop the list down again at once.
    QVERIFY(combo->Popup()->testAttribute(Qt::WA_NoMouseReplay));
    // The press arrives through the window, as the system delivers it: the popup takes it first.
    QWindow* window = form.windowHandle();
    const QPoint at = combo->mapTo(&form, combo->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(!combo->DroppedDown());
    QTest::qWait(kPastSuppression);
    QVERIFY(!combo->DroppedDown());
    QCOMPARE(closed.count(), 1);
    // A click straight on the combo while dropped down closes it as well.
    Click(combo);
    QVERIFY(combo->DroppedDown());
    Click(combo);
    QVERIFY(!combo->DroppedDown());
    QCOMPARE(closed.count(), 2);
  }

  // Wherever the box is, its list lies inside the screen: flipped above the box when it does not
  // fit below, shortened when it fits on neither side, pushed in from the screen's edges.
  void ComboListStaysOnTheScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen != nullptr);
    const QRect avail = screen->availableGeometry();
    struct Case {
      const char* name;
      int rows;          // shown at once
      QPoint box;        // the box's place on the screen, from the available area's corner
      double itemWidth;  // 0: the box's own width
    };
    const int bottom = avail.height() - 40;
    const Case cases[] = {
        {"fits below", 4, {20, 20}, 0},
        {"flips above at the bottom", 8, {20, bottom}, 0},
        {"taller than the screen", 200, {20, avail.height() / 3}, 0},
        {"at the right edge, set wider", 4, {avail.width() - 100, 20}, 400},
        {"wider than the screen", 4, {20, 20}, avail.width() + 300.0},
    };
    for (const Case& c : cases) {
      TlxForm form;
      form.setWindowFlag(Qt::FramelessWindowHint);
      auto* combo = new TlxComboBox(&form);
      combo->setGeometry(0, 0, 150, 28);
      QStringList items;
      for (int i = 0; i < c.rows; ++i) items << QStringLiteral("Lyrimo %1").arg(i);
      combo->SetItems(items);
      combo->SetItemHeight(20);
      combo->SetDropDownCount(c.rows);
      combo->SetItemWidth(c.itemWidth);
      form.setGeometry(QRect(avail.topLeft() + c.box, QSize(150, 28)));
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      combo->DropDown();
      QVERIFY2(combo->DroppedDown(), c.name);
      const QRect list = combo->Popup()->frameGeometry();
      QVERIFY2(avail.contains(list), qPrintable(QStringLiteral("%1: list %2,%3 %4x%5")
                                                    .arg(QLatin1String(c.name))
                                                    .arg(list.x())
                                                    .arg(list.y())
                                                    .arg(list.width())
                                                    .arg(list.height())));
      // Never over the box it belongs to.
      const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
      QVERIFY2(!list.intersects(box), c.name);
      if (c.itemWidth == 0) QCOMPARE(list.width(), combo->width());
      combo->CancelPopup();
    }
  }

  // A pick in the list ends the hover look the box had when it was clicked: the pointer went to
  // the popup, so the box saw no leave, and kept looking hot until the pointer came back.
  void ComboLosesItsHoverWhenItsListCloses() {
    TlxForm form;
    auto* combo = new TlxComboBox(&form);
    combo->setGeometry(10, 10, 150, 28);
    combo->SetItems({QStringLiteral("Lyrimo 7"), QStringLiteral("Lyrimo 8")});
    combo->SetItemIndex(0);
    form.resize(300, 200);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
      QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
      QApplication::sendEvent(combo, &enter);
      QVERIFY(combo->IsHover());
      combo->DropDown();
      QVERIFY(combo->DroppedDown());
      QTest::keyClick(combo->ListBox(), Qt::Key_Down);
      QTest::keyClick(combo->ListBox(), Qt::Key(key));
      QVERIFY(!combo->DroppedDown());
      QVERIFY(!combo->IsHover());
    }
  }

  void ComboDropDownWithoutFixedHeightSumsRows() {
    TlxForm form;
    auto* combo = new TlxComboBox(&form);
    combo->resize(120, 28);
    combo->SetItems({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    combo->SetItemWidth(240);
    form.show();
    combo->DropDown();
    TlxComboListBox* list = combo->ListBox();
    int rows = 0;
    for (int i = 0; i < 3; ++i) rows += list->sizeHintForRow(i);
    QCOMPARE(combo->Popup()->width(), 240);
    QCOMPARE(combo->Popup()->height(), 4 + rows);
    QCOMPARE(list->currentRow(), -1);
    combo->CancelPopup();
    QVERIFY(!combo->DroppedDown());
  }

  void DisabledComboHidesItsContent() {
    TlxComboBox shown;
    shown.SetItems({QStringLiteral("Lyrimo 7"), QStringLiteral("Lyrimo 8")});
    shown.SetItemIndex(1);
    TlxComboBox empty;
    for (TlxComboBox* c : {&shown, &empty}) c->resize(150, 28);
    QVERIFY(shown.grab().toImage() != empty.grab().toImage());
    shown.setEnabled(false);
    QCOMPARE(shown.grab().toImage(), empty.grab().toImage());
  }

  // --- edit ---

  void EditSelectsAllWhenAClickGivesItFocus() {
    TlxForm form;
    auto* other = new TlxButton(QStringLiteral("Other"), &form);
    auto* edit = new TlxEdit(&form);
    edit->setGeometry(0, 40, 200, 25);
    edit->SetText(QStringLiteral("C:\\Profiles.lyprofile"));
    edit->SetAutoSelectAll(true);
    form.show();
    QApplication::setActiveWindow(&form);
    other->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), edit->text());
    // A click into an edit that already has focus places the cursor as usual.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
    QVERIFY(!edit->hasSelectedText());
  }

  void EditNoticesOnlyRealChanges() {
    TlxEdit edit;
    QSignalSpy change(&edit, &TlxEdit::OnChange);
    edit.SetTextPrompt(QStringLiteral("Click Browse to choose export file name."));
    QCOMPARE(edit.placeholderText(), QStringLiteral("Click Browse to choose export file name."));
    edit.SetText(QStringLiteral("C:\\a.lyprofile"));
    QCOMPARE(change.count(), 1);
    edit.TextNoChange(QStringLiteral("C:\\b.lyprofile"));
    QCOMPARE(change.count(), 1);
    QCOMPARE(edit.Text(), QStringLiteral("C:\\b.lyprofile"));
    edit.SetText(QStringLiteral("C:\\b.lyprofile"));
    QCOMPARE(change.count(), 1);
    edit.SetText(QStringLiteral("C:\\a.lyprofile"));
    QCOMPARE(change.count(), 2);
  }

  void DisabledEditKeepsItsTextColourOnlyThePromptIsDimmed() {
    const QString path = QStringLiteral("C:\\Users\\Ann\\Choir.lyprofile");
    TlxEdit enabled;
    TlxEdit disabled;
    TlxEdit prompt;
    for (TlxEdit* e : {&enabled, &disabled, &prompt}) {
      e->resize(220, 25);
      e->SetTextPrompt(QStringLiteral("Click Browse to choose export file name."));
    }
    enabled.SetText(path);
    disabled.SetText(path);
    disabled.setEnabled(false);
    prompt.setEnabled(false);
    const QImage shown = enabled.grab().toImage();
    QCOMPARE(disabled.grab().toImage(), shown);
    // The prompt stays dimmed, so a chosen path never looks like it.
    const int textGray = LightestGray(shown);
    const int promptGray = LightestGray(prompt.grab().toImage());
    QVERIFY2(promptGray < textGray - 40,
             qPrintable(QStringLiteral("prompt %1, text %2").arg(promptGray).arg(textGray)));
    // And it stays so after the look is applied again.
    SetInterfaceColor(true);
    TlxMessageManager::Default().SendMessage(TlxInterfaceColorChangedMessage{});
    QCOMPARE(disabled.grab().toImage(), enabled.grab().toImage());
  }

  // --- label ---

  void LabelKeepsItsFontSizeThroughStyleChanges() {
    TlxLabel before(QStringLiteral("Lyrimo Profile Transfer"));
    before.SetFontSize(18);
    before.SetStyleLookup(QStringLiteral("lx.label.semibold.style"));
    TlxLabel after(QStringLiteral("Lyrimo Profile Transfer"));
    after.SetStyleLookup(QStringLiteral("lx.label.semibold.style"));
    after.SetFontSize(18);
    for (TlxLabel* l : {&before, &after}) {
      QCOMPARE(l->font().pixelSize(), 18);
      QCOMPARE(l->font().weight(), QFont::DemiBold);
    }
    SetInterfaceColor(true);
    TlxMessageManager::Default().SendMessage(TlxInterfaceColorChangedMessage{});
    before.SetStyleLookup(QStringLiteral("lx.label.semibold.style"));
    QCOMPARE(before.font().pixelSize(), 18);
    before.SetStyleLookup(QStringLiteral("lx.label.style"));
    QCOMPARE(before.font().pixelSize(), 18);
    // Without a size of its own the semibold style gives its 14.
    TlxLabel heading(QStringLiteral("Select profiles to export:"));
    heading.SetStyleLookup(QStringLiteral("lx.label.semibold.style"));
    QCOMPARE(heading.font().pixelSize(), 14);
    QVERIFY(QFontMetrics(before.font()).height() > QFontMetrics(heading.font()).height());
  }

  void LabelWrapsOnlyWhenAsked() {
    const QString text = QStringLiteral(
        "Export Lyrimo profiles into an archive file for transfer to another computer.");
    for (const bool wrap : {false, true}) {
      QWidget window;
      auto* layout = new QVBoxLayout(&window);
      auto* label = new TlxLabel(text);
      label->SetWordWrap(wrap);
      QCOMPARE(label->WordWrap(), wrap);
      layout->addWidget(label);
      layout->addStretch();
      window.resize(160, 300);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      const int line = label->fontMetrics().height();
      // Neither way does the text widen the window: it wraps, or it clips.
      QCOMPARE(window.width(), 160);
      QVERIFY(label->width() <= 160);
      if (wrap) {
        QVERIFY2(label->height() >= 3 * line, qPrintable(QString::number(label->height())));
      } else {
        QVERIFY(label->height() < 2 * line);
      }
    }
  }

  // --- check box caption ---

  void CheckBoxCaptionsAreLiteral() {
    TlxCheckBox band(QStringLiteral("Choir & Band"));
    QCOMPARE(band.Text(), QStringLiteral("Choir & Band"));
    QVERIFY(band.shortcut().isEmpty());
    band.SetText(QStringLiteral("(Lyrimo 8) &Worship"));
    QCOMPARE(band.Text(), QStringLiteral("(Lyrimo 8) &Worship"));
    QVERIFY(band.shortcut().isEmpty());
    // Room for every character, the ampersand included.
    band.SetText(QStringLiteral("Choir & Band"));
    const int textWidth = band.fontMetrics().horizontalAdvance(QStringLiteral("Choir & Band"));
    QVERIFY(band.sizeHint().width() >= TlxStyle::kCheckBoxColumn + 3 + textWidth);
    // A lone ampersand is drawn, not taken as a marker.
    TlxCheckBox amp(QStringLiteral("&"));
    TlxCheckBox none{QString()};
    for (TlxCheckBox* b : {&amp, &none}) b->resize(80, 22);
    QVERIFY(amp.grab().toImage() != none.grab().toImage());
  }

  // --- scroll box ---

  void ScrollIntoViewMovesJustEnough() {
    TlxScrollBox box;
    box.resize(200, 100);
    auto* layout = new QVBoxLayout(box.Content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    std::vector<QWidget*> rows;
    for (int i = 0; i < 10; ++i) {
      auto* row = new TlxButton(QStringLiteral("Row %1").arg(i));
      row->setFixedHeight(30);
      layout->addWidget(row);
      rows.push_back(row);
    }
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QScrollBar* v = box.VScrollBar();
    const int h = box.viewport()->height();
    box.ScrollInView(rows[5]);  // rows 150..180
    QCOMPARE(v->value(), 180 - h);
    box.ScrollIntoView(rows[6], true);
    QCOMPARE(v->value(), 180);
    box.ScrollInView(rows[6]);  // already in view
    QCOMPARE(v->value(), 180);
    box.ScrollInView(rows[2]);  // above: its top comes to the top edge
    QCOMPARE(v->value(), 60);
    box.ScrollInView(nullptr);
    box.ResetToTop();
    QCOMPARE(v->value(), 0);

    // Focus on a row scrolls it into view.
    QApplication::setActiveWindow(&box);
    rows[9]->setFocus();
    QTRY_COMPARE(v->value(), 300 - h);
    QCOMPARE(TlxScrollBox::GetParentScrollBox(rows[3]), &box);
    QVERIFY(TlxScrollBox::GetParentScrollBox(&box) == nullptr);
  }

  void AutoMarginKeepsTheContentWidth() {
    TlxScrollBox box;
    box.resize(200, 100);
    box.SetAutoScrollMargin(true);
    auto* layout = new QVBoxLayout(box.Content());
    auto* filler = new QWidget;
    filler->setFixedHeight(50);
    layout->addWidget(filler);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.GetVScrollBarSize(), 16);
    QTRY_COMPARE(box.GetAutoMarginSize(), 16);
    const int narrow = box.viewport()->width();
    filler->setFixedHeight(500);
    QTRY_VERIFY(box.VScrollBar()->isVisible());
    QTRY_COMPARE(box.GetAutoMarginSize(), 0);
    QTRY_COMPARE(box.viewport()->width(), narrow);
  }

  // --- page control ---

  void PageControlShowsOnlyTheCurrentPage() {
    TlxTabControl pages;
    QCOMPARE(pages.TabIndex(), -1);
    QCOMPARE(pages.StyleLookup(), QStringLiteral("lx.empty.style"));
    std::vector<QWidget*> page;
    for (int i = 0; i < 3; ++i) {
      page.push_back(new QWidget);
      QCOMPARE(pages.AddPage(page.back()), i);
    }
    QCOMPARE(pages.PageCount(), 3);
    QCOMPARE(pages.TabIndex(), 0);
    pages.resize(200, 100);
    pages.show();
    for (int shown : {2, 1, 0}) {
      pages.SetTabIndex(shown);
      QCOMPARE(pages.TabIndex(), shown);
      for (int i = 0; i < 3; ++i) QCOMPARE(page[i]->isVisible(), i == shown);
    }
    for (int outside : {-1, 3}) {
      pages.SetTabIndex(outside);
      QCOMPARE(pages.TabIndex(), 0);
      QVERIFY(pages.Page(outside) == nullptr);
    }
    QCOMPARE(pages.Page(1), page[1]);
    // It draws nothing: what lies below shows through around the pages.
    QVERIFY(!pages.autoFillBackground());
    QCOMPARE(pages.frameShape(), QFrame::NoFrame);
  }

  // --- progress bar and glyph ---

  void ProgressSweepKeepsItsSpeed() {
    TlxProgressBar bar;
    bar.resize(650, 20);
    QVERIFY(!bar.SweepRunning());
    bar.show();
    QVERIFY(bar.SweepRunning());
    QCOMPARE(bar.SweepStart(), -150.0);
    QCOMPARE(bar.SweepEnd(), 800.0);
    QCOMPARE(bar.SweepDurationMs(), 3000);
    bar.resize(300, 20);
    QCOMPARE(bar.SweepDurationMs(), 1895);  // 600 units at the designed speed
    bar.hide();
    QVERIFY(!bar.SweepRunning());
    bar.SetStyle(pbstMarquee);
    QVERIFY(bar.property("lxMarquee").toBool());
    bar.SetStyle(pbstNormal);
    QVERIFY(!bar.property("lxMarquee").toBool());
  }

  void GlyphHidesWhileItHasNothingToDraw() {
    QWidget parent;
    auto* glyph = new TlxGlyph(&parent);
    glyph->PictureHelper().SetImageCollectionName(QStringLiteral("test_icons"));
    glyph->PictureHelper().SetImageName(QStringLiteral("dot"));
    parent.show();
    QVERIFY(!glyph->isVisible());
    {
      TlxImageCollection icons(QStringLiteral("test_icons"));
      const QByteArray redDot = test::ReadResource(QStringLiteral(":/test/red-dot.svg"));
      QVERIFY(!redDot.isEmpty());
      icons.AddSvg(QStringLiteral("DOT"), redDot);
      QVERIFY(glyph->isVisible());
      glyph->PictureHelper().ScaleSize = true;
      const QImage img = glyph->grab().toImage();
      QCOMPARE(img.pixelColor(img.width() / 2, img.height() / 2), QColor(Qt::red));
    }
    QVERIFY(!glyph->isVisible());  // the collection went away
  }
};

QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
