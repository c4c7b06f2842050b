/*
 * Runs kit forms through real Qt events and checks what they answer, which hooks they call and
 * which notices they send. Each test builds its forms on the stack and hands child controls to
 * them as parent, so the form deletes the children. Lambdas on signals, form handlers and the
 * shared message manager bump local counters, which the test then compares. Work that must happen
 * inside a modal loop is queued with zero timers before ShowModal is called, because that call
 * blocks until the form ends.
 */
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "KitTestSupport.h"
#include "kit/Button.h"
#include "kit/ComboBox.h"
#include "kit/Form.h"
#include "kit/FormMessages.h"

using namespace lx;

namespace {

// Counts the hooks the base class offers.
class HookedForm : public TlxForm {
 public:
  int colour = 0, before = 0, firstPaint = 0, afterPaint = 0;

 protected:
  void DoInterfaceColorChanged() override { ++colour; }
  void DoBeforeFirstShow() override { ++before; }
  void DoFirstPaint() override { ++firstPaint; }
  void DoAfterFirstPaint() override { ++afterPaint; }
};

// Sends a key to the form and tells whether anyone took it.
bool KeyAccepted(QWidget& target, Qt::Key key) {
  // A new event starts out accepted, and QWidget's own key handler ignores it, so true means the
  // form kept the key. sendEvent delivers at once, so the answer is ready on return.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&target, &press);
  return press.isAccepted();
}

}  // namespace

class FormTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this slot once, ahead of the tests.
  void initTestCase() { test::RequireFontAndKitStyle(); }

  void EnterAndEscStopAtTheFormEvenWithoutButtons() {
    TlxForm form;
    auto* plain = new TlxButton(QStringLiteral("Plain"), &form);
    int clicks = 0;
    connect(plain, &QAbstractButton::clicked, [&] { ++clicks; });
    form.show();
    QVERIFY(KeyAccepted(form, Qt::Key_Escape));
    QVERIFY(KeyAccepted(form, Qt::Key_Return));
    QCOMPARE(clicks, 0);
    QVERIFY(form.isVisible());

    plain->SetDefault(true);
    auto* cancel = new TlxButton(QStringLiteral("Cancel"), &form);
    cancel->SetCancel(true);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    cancel->show();
    int cancels = 0;
    connect(cancel, &QAbstractButton::clicked, [&] { ++cancels; });
    QVERIFY(KeyAccepted(form, Qt::Key_Return));
    QVERIFY(KeyAccepted(form, Qt::Key_Escape));
    QCOMPARE(clicks, 1);
    QCOMPARE(cancels, 1);
    // A hidden or disabled default button does not take Enter.
    plain->setEnabled(false);
    // Return is still swallowed by the form, but the click count stays at 1.
    QVERIFY(KeyAccepted(form, Qt::Key_Return));
    QCOMPARE(clicks, 1);
  }

  void ShowModalRecordsTheModalFormAndRestoresIt() {
    TlxForm outer;
    TlxForm inner;
    auto* ok = new TlxButton(QStringLiteral("OK"), &inner);
    ok->SetModalResult(mrOk);
    TlxForm* seenOuter = nullptr;
    TlxForm* seenInner = nullptr;
    TModalResult innerResult = -1;
    // This timer fires in the outer form's loop. Its body then blocks in inner.ShowModal, so the
    // second timer fires in the inner loop, with both forms modal at once. The click ends the
    // inner loop, the outer form becomes the modal one again, and mrAbort ends it in turn.
    QTimer::singleShot(0, [&] {
      seenOuter = TlxForm::ModalForm();
      QTimer::singleShot(0, [&] {
        seenInner = TlxForm::ModalForm();
        QVERIFY(!inner.CanShowModal());
        ok->click();  // the button's modal result ends the inner loop
      });
      innerResult = inner.ShowModal();
      QCOMPARE(TlxForm::ModalForm(), &outer);
      outer.SetModalResult(mrAbort);
    });
    QVERIFY(outer.CanShowModal());
    int closed = 0;
    TlxSubscription sub(TlxMessageManager::Default().Subscribe<TlxAfterFormCloseMessage>(
        [&](const TlxAfterFormCloseMessage& m) {
          // The manager is shared by all forms, so the handler counts only the outer one.
          if (m.form == &outer) ++closed;
        }));
    QCOMPARE(outer.ShowModal(), mrAbort);
    QCOMPARE(closed, 1);
    QCOMPARE(seenOuter, &outer);
    QCOMPARE(seenInner, &inner);
    QCOMPARE(innerResult, mrOk);
    QVERIFY(TlxForm::ModalForm() == nullptr);
    QVERIFY(!outer.isVisible());
  }

  void ModalCallBackIsAskedOnlyOfKitForms() {
    QWidget plain;
    QVERIFY(!TlxForm::InModalCallBack(&plain));
    TlxForm form;
    QVERIFY(!TlxForm::InModalCallBack(&form));
    int asked = 0;
    bool armed = false;
    form.OnModalCallBack = [&](TlxForm& f, bool& wait) {
      // The handler asks to wait on calls 1 and 2 and lets go on call 3. Only then is the modal
      // result queued, and armed keeps it from being queued twice.
      wait = ++asked < 3;
      if (!wait && !armed) {
        armed = true;
        QTimer::singleShot(0, &f, [&f] { f.SetModalResult(mrOk); });
      }
    };
    QVERIFY(TlxForm::InModalCallBack(&form));
    // The direct question above already counted as one call, so the count restarts for the modal
    // run.
    asked = 0;
    QCOMPARE(form.ShowModal(), mrOk);
    QCOMPARE(asked, 3);  // the modal showing waited while the handler said so
  }

  void MovingClosesPopupsAndSendsOneNoticePerPosition() {
    TlxForm form;
    form.setGeometry(100, 100, 300, 200);
    auto* combo = new TlxComboBox(&form);
    combo->SetItems({QStringLiteral("A"), QStringLiteral("B")});
    combo->setGeometry(10, 10, 120, 25);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    int moved = 0;
    // Subscribing after the window is exposed keeps its first placement out of the count.
    TlxSubscription sub(TlxMessageManager::Default().Subscribe<TlxFormMovedMessage>(
        [&](const TlxFormMovedMessage& m) {
          if (m.form == &form) ++moved;
        }));
    combo->DropDown();
    QVERIFY(combo->DroppedDown());
    form.move(140, 120);
    QVERIFY(!combo->DroppedDown());
    QCOMPARE(moved, 1);
    form.resize(320, 220);  // a pure change of size sends none
    QCOMPARE(moved, 1);
    // x goes from 140 to 130 while the width grows, and the combined change still counts as one
    // move.
    form.setGeometry(130, 120, 330, 220);  // resized from the left edge: moved once
    QCOMPARE(moved, 2);
  }

  void FirstShowPaintAndCloseNotices() {
    HookedForm form;
    int scale = 0, closed = 0;
    TlxSubscription a(TlxMessageManager::Default().Subscribe<TlxScaleChangedMessage>(
        [&](const TlxScaleChangedMessage& m) {
          if (m.form == &form && m.scale > 0) ++scale;
        }));
    TlxSubscription b(TlxMessageManager::Default().Subscribe<TlxAfterFormCloseMessage>(
        [&](const TlxAfterFormCloseMessage& m) {
          if (m.form == &form) ++closed;
        }));
    // Painting is locked from construction and must be released by the time the first paint is
    // over.
    QVERIFY(form.IsPaintLocked());
    form.resize(200, 100);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(form.afterPaint, 1);
    QVERIFY(form.Shown());
    QVERIFY(form.InitialState());
    QCOMPARE(form.before, 1);
    QCOMPARE(form.firstPaint, 1);
    QCOMPARE(scale, 1);
    QVERIFY(!form.IsPaintLocked());

    form.hide();
    form.show();
    // Lets pending events run, so a repeated first-show hook would show up in the counters.
    QTest::qWait(20);
    QCOMPARE(form.before, 1);
    QCOMPARE(form.afterPaint, 1);
    QCOMPARE(scale, 1);  // same scale: no second notice

    SetInterfaceColor(true);
    TlxMessageManager::Default().SendMessage(TlxInterfaceColorChangedMessage{});
    QCOMPARE(form.colour, 1);

    form.close();
    QCOMPARE(closed, 1);
  }

  void CloseQueryRunsFirstAndCanRefuse() {
    HookedForm form;
    form.show();
    std::vector<std::string> order;
    TlxSubscription closed(TlxMessageManager::Default().Subscribe<TlxAfterFormCloseMessage>(
        [&](const TlxAfterFormCloseMessage& m) {
          if (m.form == &form) order.push_back("closed");
        }));
    bool allow = false;
    form.OnCloseQuery = [&](QObject* sender, bool& canClose) {
      QCOMPARE(sender, static_cast<QObject*>(&form));
      QVERIFY(canClose);  // starts true
      order.push_back("query");
      canClose = allow;
    };
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    // The refused close asked the handler but sent no close notice.
    QCOMPARE(order, std::vector<std::string>{"query"});
    allow = true;
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(order, (std::vector<std::string>{"query", "query", "closed"}));
  }

  void RefusedCloseKeepsAModalFormOpen() {
    TlxForm form;
    int asked = 0;
    // Call 1 gives 1 > 1, a refusal; call 2 gives 2 > 1 and lets the form close.
    form.OnCloseQuery = [&](QObject*, bool& canClose) { canClose = ++asked > 1; };
    QTimer::singleShot(0, &form, [&] {
      form.close();  // refused: the modal showing goes on
      // Queued from inside the first timer, so it can run only if the modal loop survived the
      // refusal.
      QTimer::singleShot(0, &form, [&] {
        QVERIFY(form.isVisible());
        form.close();
      });
    });
    // A plain close, with no modal result set, ends the showing with mrCancel.
    QCOMPARE(form.ShowModal(), mrCancel);
    QCOMPARE(asked, 2);
  }

  void PaintLocksNest() {
    TlxForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A form starts out paint locked, so the test waits for that lock to go before counting its
    // own.
    QTRY_VERIFY(form.InitialShown());
    form.LockPaint();
    form.LockPaint();
    QVERIFY(form.IsPaintLocked());
    QVERIFY(!form.updatesEnabled());
    // Two locks are held: the first unlock leaves one and returns false, the second releases the
    // last and returns true.
    QVERIFY(!form.UnLockPaint());
    QVERIFY(form.IsPaintLocked());
    QVERIFY(form.UnLockPaint());
    QVERIFY(!form.IsPaintLocked());
    QVERIFY(form.updatesEnabled());
    QVERIFY(!form.UnLockPaint());  // unbalanced unlock is harmless
  }

  void SafeSetFocusArrivesLater() {
    TlxForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* a = new TlxButton(QStringLiteral("A"), &form);
    auto* b = new TlxButton(QStringLiteral("B"), &form);
    layout->addWidget(a);
    layout->addWidget(b);
    form.show();
    QApplication::setActiveWindow(&form);
    a->setFocus();
    form.SafeSetFocus(b);
    // The request is only queued, so focus is still on the first button until the event loop runs.
    QCOMPARE(form.focusWidget(), a);
    QTRY_COMPARE(form.focusWidget(), b);
    // A control that is gone by then is skipped.
    form.SafeSetFocus(a);
    // Deleted while the request for it is still pending; the wait below gives that request its
    // turn.
    delete a;
    QTest::qWait(10);
    QCOMPARE(form.focusWidget(), b);
  }

  void ResizeNoticesPair() {
    TlxForm form;
    int begins = 0, ends = 0;
    TlxSubscription s1(TlxMessageManager::Default().Subscribe<TlxMessageSizeBegin>(
        [&](const TlxMessageSizeBegin&) { ++begins; }));
    TlxSubscription s2(TlxMessageManager::Default().Subscribe<TlxMessageSizeEnd>(
        [&](const TlxMessageSizeEnd&) { ++ends; }));
    form.BeginUserResize();
    QVERIFY(form.Resizing());
    QVERIFY(form.WantProportionalSizing());
    // Nested begins count as one resize: only the outermost pair sends notices, so two begins and
    // two ends give one of each.
    form.BeginUserResize();
    form.EndUserResize();
    form.EndUserResize();
    QCOMPARE(begins, 1);
    QCOMPARE(ends, 1);
    QVERIFY(!form.Resizing());
  }
};

// The moc output is included below because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(FormTest)
#include "FormTest.moc"
