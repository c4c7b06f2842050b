/*
 * Runs the Qt message dialog through lxMessageDlg and checks its layout, keys and results. Run
 * installs an answer hook that gets the built window and returns the result; RunModal lets the
 * modal loop run and acts on the dialog from a timer inside it. The registration and the hook are
 * shared by the whole process, so initTestCase registers the Qt dialog before the tests, and Run
 * takes its hook out again. Some checks build TForm_MessageDlg directly, where the front end does
 * not matter.
 */
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <functional>

#include "KitTestSupport.h"
#include "kit/Button.h"
#include "kit/Glyph.h"
#include "kit/Label.h"
#include "kit/MessageDlgForm.h"
#include "kit/MessageDlgQt.h"
#include "kit/StyledLayout.h"

using namespace lx;

class MessageDlgQtTest : public QObject {
  Q_OBJECT

 private:
  // Runs one dialog through the front end; Inspect sees the built window and gives the answer.
  template <class F>
  static TModalResult Run(F inspect, const std::string& msg, TMsgDlgType type,
                          TMsgDlgButtons buttons, TModalResult def) {
    // The hook holds inspect by reference and so must not outlive this call; it is cleared below
    // before Run returns.
    TlxMessageDlgQt::SetAnswerHook([&](TForm_MessageDlg& dlg) { return inspect(dlg); });
    const TModalResult r = lxMessageDlg(msg, type, buttons, 0, def);
    TlxMessageDlgQt::SetAnswerHook(nullptr);
    return r;
  }
  // Runs one dialog through a real modal loop; During acts on it from inside the loop. A safety
  // timer closes it should During fail to end it, so that no test waits for a person.
  static TModalResult RunModal(std::function<void(TForm_MessageDlg&)> during,
                               const std::string& msg, TMsgDlgButtons buttons) {
    // Queued before the dialog exists: a zero timer fires once an event loop runs, which here is
    // the one lxMessageDlg enters. The lambda keeps its own copy of during.
    QTimer::singleShot(0, [during] {
      // If no message dialog is modal at that moment, during is not called and the safety timer
      // ends the wait.
      if (auto* dlg = qobject_cast<TForm_MessageDlg*>(TlxForm::ModalForm())) during(*dlg);
    });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] {
      if (QWidget* w = TlxForm::ModalForm()) w->close();
    });
    safety.start(5000);
    // The default is mrYes, while the tests here expect mrCancel, so a default that merely came
    // back would not pass.
    const TModalResult r = lxMessageDlg(msg, mtWarning, buttons, 0, mrYes);
    // A single-shot timer is inactive once it has fired, so this means that during did not end the
    // dialog within 5000 ms.
    if (!safety.isActive()) qWarning("the safety timer had to close the dialog");
    return r;
  }
  // The x at which the last right-hand button must end, 8 short of the panel's width.
  static int ButtonsRight(TForm_MessageDlg& dlg) { return dlg.Panel_Buttons()->width() - 8; }
  static void PressKey(TForm_MessageDlg& dlg, Qt::Key key) {
    // Keys go to the focused child, as they would from a keyboard, and to the dialog itself when
    // nothing has the focus.
    QWidget* target = dlg.focusWidget() != nullptr ? dlg.focusWidget() : &dlg;
    QTest::keyClick(target, key);
  }

 private slots:
  void initTestCase() {
    test::RequireFontAndKitStyle();
    // Needed before the first lxMessageDlg: with no implementation registered the call returns its
    // default result and builds no window.
    TlxMessageDlgQt::Register();
  }

  void ErrorWithOkIsDefaultFocusedAndAnswersEnterEscapeAndSpace() {
    // A dialog with OK alone only tells something: each of these keys closes it with OK.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) {
      const TModalResult r = Run(
          [key](TForm_MessageDlg& dlg) {
            // QCOMPARE and QVERIFY leave a function with a plain return, which does not compile in
            // a lambda that returns a TModalResult. The checks therefore stand in an inner void
            // lambda; a failure leaves just that one, and the key press below still runs.
            [&] {
              QCOMPARE(dlg.windowTitle(), QStringLiteral("Error"));
              QCOMPARE(dlg.IconImageName(), QStringLiteral("error"));
              QVERIFY(dlg.Icon()->isVisible());
              QCOMPARE(dlg.RightButtons().size(), size_t(1));
              QVERIFY(dlg.LeftButtons().empty());
              TlxButton* ok = dlg.RightButtons()[0];
              QCOMPARE(ok->text(), QStringLiteral("OK"));
              QCOMPARE(ok->width(), 80);
              QCOMPARE(ok->height(), 25);
              QCOMPARE(ok->x() + ok->width(), ButtonsRight(dlg));
              // One button has both roles, Default for Enter and Cancel for Escape; Space reaches
              // it through the focus.
              QVERIFY(ok->Default());
              QVERIFY(ok->Cancel());
              QCOMPARE(dlg.focusWidget(), ok);
            }();
            PressKey(dlg, key);
            return dlg.ModalResult();
          },
          "Something failed.", mtError, {mbOK}, mrOk);
      QCOMPARE(r, mrOk);
    }
  }

  void CloseBoxAnswersCancelThroughTheModalLoop() {
    // A real modal loop, ended by a close request as the close box would send it.
    bool wasModal = false;
    const TModalResult r = RunModal(
        [&](TForm_MessageDlg& dlg) {
          // Recorded here and checked after the loop has ended, because these states are gone by
          // then.
          wasModal = dlg.isVisible() && dlg.isModal();
          dlg.close();
        },
        "Close me.", {mbYes, mbNo});
    // The answer is mrCancel although the set has no Cancel button and the default was mrYes.
    QCOMPARE(r, mrCancel);
    QVERIFY(wasModal);
    QVERIFY(TlxForm::ModalForm() == nullptr);
  }

  void WithoutButtonsOnlyTheCloseBoxEnds() {
    // An empty set and one of Help alone come to the same, since Help makes no button.
    for (TMsgDlgButtons set : {TMsgDlgButtons{}, TMsgDlgButtons{mbHelp}}) {
      bool stillOpen = false;
      // Starts at -1 so that a callback that never ran cannot pass for a dialog without buttons.
      int buttons = -1;
      const TModalResult r = RunModal(
          [&](TForm_MessageDlg& dlg) {
            buttons = int(dlg.LeftButtons().size() + dlg.RightButtons().size());
            QTest::keyClick(&dlg, Qt::Key_Return);
            QTest::keyClick(&dlg, Qt::Key_Escape);
            // Read before close(), so it shows that neither Enter nor Escape set a result or hid
            // the window.
            stillOpen = dlg.isVisible() && dlg.ModalResult() == mrNone;
            dlg.close();
          },
          "No buttons.", set);
      QCOMPARE(buttons, 0);
      QVERIFY(stillOpen);
      QCOMPARE(r, mrCancel);
    }
  }

  void YesNoCancelReadInListOrderAndEscCancels() {
    const TModalResult r = Run(
        [](TForm_MessageDlg& dlg) {
          [&] {
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Confirm"));
            QCOMPARE(dlg.IconImageName(), QStringLiteral("question"));
            const auto& b = dlg.RightButtons();
            QCOMPARE(b.size(), size_t(3));
            QCOMPARE(b[0]->text(), QStringLiteral("Yes"));
            QCOMPARE(b[1]->text(), QStringLiteral("No"));
            QCOMPARE(b[2]->text(), QStringLiteral("Cancel"));
            // The set is written Cancel, Yes, No below, but a set keeps no such order: the buttons
            // stand in the front end's fixed order, and the index runs from left to right.
            QVERIFY(b[0]->x() < b[1]->x() && b[1]->x() < b[2]->x());
            QCOMPARE(b[1]->x() - (b[0]->x() + b[0]->width()), 6);
            QCOMPARE(b[2]->x() + b[2]->width(), ButtonsRight(dlg));
            QVERIFY(b[2]->Cancel());
            // The default follows the mrNo passed in, not the position, while Escape belongs to
            // the Cancel button.
            QVERIFY(b[1]->Default());
          }();
          PressKey(dlg, Qt::Key_Escape);
          return dlg.ModalResult();
        },
        "Continue?", mtConfirmation, {mbCancel, mbYes, mbNo}, mrNo);
    QCOMPARE(r, mrCancel);
  }

  void EscWithoutCancelAndEnterWithoutDefaultDoNothing() {
    const TModalResult r = Run(
        [](TForm_MessageDlg& dlg) {
          [&] {
            // The default result is mrYes, which neither Abort nor Retry gives, so no button
            // becomes Default; and without a Cancel button none answers Escape.
            for (TlxButton* b : dlg.RightButtons()) QVERIFY(!b->Default() && !b->Cancel());
            // With a button focused, Enter would click it, and the keys sent below would not show
            // what the dialog does by itself.
            QVERIFY(qobject_cast<TlxButton*>(dlg.focusWidget()) == nullptr);
          }();
          QTest::keyClick(&dlg, Qt::Key_Escape);
          QTest::keyClick(&dlg, Qt::Key_Return);
          // A focused, non-default button answers Enter as a click.
          TlxButton* abort = dlg.RightButtons()[0];
          int selects = 0;
          int clicks = 0;
          // Both signals are counted, because one key press must arrive as a single OnSelect and a
          // single clicked.
          QObject::connect(abort, &TlxCustomButton::OnSelect, [&] { ++selects; });
          QObject::connect(abort, &QAbstractButton::clicked, [&] { ++clicks; });
          abort->setFocus();
          QTest::keyClick(abort, Qt::Key_Return);
          [&] {
            QCOMPARE(selects, 1);
            QCOMPARE(clicks, 1);
          }();
          return dlg.ModalResult();
        },
        "Retry?", mtWarning, {mbAbort, mbRetry}, mrYes);
    QCOMPARE(r, mrAbort);
  }

  void CustomTypeKeepsQuestionIcon() {
    Run(
        [](TForm_MessageDlg& dlg) {
          [&] {
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Application Message"));
            QCOMPARE(dlg.IconImageName(), QStringLiteral("question"));
          }();
          // No key is pressed here: what the hook returns is the answer of the call.
          return mrOk;
        },
        "Custom.", mtCustom, {mbOK}, mrOk);
    const struct {
      TMsgDlgType type;
      const char* icon;
    } table[] = {{mtWarning, "warning"}, {mtInformation, "information"}, {mtError, "error"}};
    for (const auto& row : table) {
      // A bare form is enough, since the icon name depends on the type and needs no text, buttons
      // or shown window.
      TForm_MessageDlg dlg;
      dlg.SetMsgType(row.type);
      QCOMPARE(dlg.IconImageName(), QString::fromLatin1(row.icon));
    }
  }

  void HeightFollowsTheMessage() {
    int oneLine = 0;
    Run(
        [&](TForm_MessageDlg& dlg) {
          oneLine = dlg.height();
          return mrOk;
        },
        "Short.", mtInformation, {mbOK}, mrOk);
    // A message of one line leaves the form at its designed height; it grows for longer ones, as
    // the second run shows.
    QCOMPARE(oneLine, TForm_MessageDlg::kDesignedHeight);

    std::string longMsg;
    // 40 times 37 characters make 1480, far more than one line of the label holds.
    for (int i = 0; i < 40; ++i) longMsg += "Several words that wrap the message. ";
    Run(
        [&](TForm_MessageDlg& dlg) {
          [&] {
            QCOMPARE(dlg.width(), TForm_MessageDlg::kDesignedWidth);
            QVERIFY(dlg.height() > TForm_MessageDlg::kDesignedHeight);
            // Handles pending events, so that the layout has settled before the label is measured.
            QTest::qWait(0);
            TlxLabel* label = dlg.Label_Msg();
            QCOMPARE(label->width(), 401);
            // The height of wrapped text depends on the width, so the width is checked first and
            // the height is then asked for that same 401.
            const int needed = label->heightForWidth(401);
            QVERIFY(label->height() >= needed);
            // The whole text lies above the button bar.
            const QPoint bottom = label->mapTo(&dlg, QPoint(0, needed));
            QVERIFY(bottom.y() <= dlg.Panel_Buttons()->y());
          }();
          return mrOk;
        },
        longMsg, mtInformation, {mbOK}, mrOk);
  }

  void GroupsHugTheirEdgesAndShareTheWidestWidth() {
    TForm_MessageDlg dlg;
    // Captions and results alternate, so four entries make two buttons.
    const TlxVarArray left = {std::string("Help me"), 100, std::string("A much longer caption"),
                              101};
    const TlxVarArray right = {std::string("OK"), 1, std::string("Cancel"), 2};
    dlg.SetDefaultResult(mrOk);
    dlg.SetButtons(left, right);
    dlg.show();
    const auto& l = dlg.LeftButtons();
    const auto& r = dlg.RightButtons();
    QCOMPARE(l.size(), size_t(2));
    QCOMPARE(l[0]->x(), 8);
    QCOMPARE(l[1]->x(), 8 + l[0]->width() + 6);
    QCOMPARE(l[0]->width(), l[1]->width());
    const int caption =
        l[1]->fontMetrics().horizontalAdvance(QStringLiteral("A much longer caption"));
    // The widest caption of a group plus 20 sets the width of all its buttons, with 80 as the
    // least: a caption 150 wide gives 170, one 50 wide gives 80. The groups are measured apart, so
    // the long caption on the left leaves the right-hand buttons at 80.
    QCOMPARE(l[1]->width(), std::max(80, caption + 20));
    QCOMPARE(r[0]->width(), 80);
    QCOMPARE(r[1]->width(), 80);
    QCOMPARE(r[1]->x() + 80, ButtonsRight(dlg));
    // Measured from ButtonsRight, the second button starts at -80 and the first at -166, which is
    // 80, 6 and 80 added up.
    QCOMPARE(r[0]->x() + 80 + 6, r[1]->x());
    QCOMPARE(l[1]->Tag(), 101);
    // The number after a caption becomes both the Tag and the ModalResult, also when it is not one
    // of the mr constants.
    QCOMPARE(l[1]->ModalResult(), 101);

    // A second call replaces a group.
    dlg.SetButtons({std::string("Only"), 7}, right);
    QCOMPARE(dlg.LeftButtons().size(), size_t(1));
    // Counts the widgets really in the panel: one new on the left and two on the right. Replaced
    // buttons must already be gone from it, not just from the lists.
    QCOMPARE(dlg.Panel_Buttons()->findChildren<TlxButton*>().size(), qsizetype(3));
  }

  void YesToAllKeepsItsAmpersand() {
    Run(
        [](TForm_MessageDlg& dlg) {
          // In Qt captions an ampersand marks the shortcut letter, here the A, so it has to reach
          // the button unchanged.
          [&] { QCOMPARE(dlg.RightButtons()[0]->text(), QStringLiteral("Yes to &All")); }();
          return mrOk;
        },
        "x", mtConfirmation, {mbYesToAll}, mrOk);
  }

  void BeforeTheMainFormTheDialogCentresOnTheWorkArea() {
    // A precondition: the position checked below is the one used while no main form exists.
    QVERIFY(TlxForm::MainForm() == nullptr);
    Run(
        [](TForm_MessageDlg& dlg) {
          [&] {
            const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
            // Dividing by 2.0 keeps the half, and nearbyint by default rounds it to the even
            // neighbour: 250.5 gives 250 and 251.5 gives 252. Integer division would differ by a
            // pixel in the second case.
            const int left = int(std::nearbyint(area.left() + (area.width() - dlg.width()) / 2.0));
            const int top = int(std::nearbyint(area.top() + (area.height() - dlg.height()) / 2.0));
            QCOMPARE(dlg.pos(), QPoint(left, top));
          }();
          return mrOk;
        },
        "Centred.", mtInformation, {mbOK}, mrOk);
  }

  void NextAnswerSeamAnswersWithoutShowing() {
    TlxMessageDlgQt::SetNextAnswer(mrRetry);
    // The default here is mrCancel, so mrRetry can come only from the preset answer.
    QCOMPARE(lxMessageDlg("x", mtError, {mbRetry, mbCancel}, 0, mrCancel), mrRetry);
    // One shot only: the hook answers the next one.
    QCOMPARE(Run([](TForm_MessageDlg&) { return mrIgnore; }, "y", mtError, {mbIgnore}, mrOk),
             mrIgnore);
    // Neither call may leave a dialog behind, not even a hidden one, which topLevelWidgets would
    // list as well.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      QVERIFY(qobject_cast<TForm_MessageDlg*>(w) == nullptr);
    }
  }
};

QTEST_MAIN(MessageDlgQtTest)
#include "MessageDlgQtTest.moc"
