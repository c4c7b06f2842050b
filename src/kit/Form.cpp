/*
 * Runs a window's life from first show to close and announces its changes on the message bus.
 * ShowModal spins a nested event loop that SetModalResult, closeEvent or the destructor ends
 * through modalLoop_. The first show and first paint each run their hooks once, guarded by flags,
 * and a queued call after that paint marks the form as initially shown. Changes of scale and
 * position are compared with the last values so that repeats send no notice.
 */
#include "kit/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "kit/Button.h"
#include "kit/CaptionColor.h"
#include "kit/FormMessages.h"
#include "kit/InterfaceColor.h"
#include "kit/StyleResource.h"

namespace lx {

namespace {
TlxForm* g_modalForm = nullptr;
QPointer<TlxForm> g_mainForm;

// The first visible, enabled button of the form that plays the given role.
TlxButton* FindRoleButton(QWidget* form, bool defaultRole) {
  // findChildren also finds buttons in windows owned by this form, hence the window check.
  for (TlxButton* b : form->findChildren<TlxButton*>()) {
    if (b->window() != form || !b->isVisible() || !b->isEnabled()) continue;
    if (defaultRole ? b->Default() : b->Cancel()) return b;
  }
  return nullptr;
}
}  // namespace

TlxForm::TlxForm(QWidget* owner) : QWidget(owner, Qt::Window) {
  // The form outlives its closing; ShowModal still reads the result afterwards.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setAutoFillBackground(true);
  colourSubscription_ =
      TlxSubscription(TlxMessageManager::Default().Subscribe<TlxInterfaceColorChangedMessage>(
          [this](const TlxInterfaceColorChangedMessage&) {
            ApplyCaptionColor();
            DoInterfaceColorChanged();
          }));
  ApplyCaptionColor();
}

TlxForm::~TlxForm() {
  if (g_modalForm == this) g_modalForm = nullptr;
  // Lets ShowModal return when the form is deleted while its loop runs.
  if (modalLoop_ != nullptr) modalLoop_->exit(0);
}

TlxForm* TlxForm::ModalForm() {
  return g_modalForm;
}
TlxForm* TlxForm::MainForm() {
  return g_mainForm.data();
}
void TlxForm::SetMainForm(TlxForm* form) {
  g_mainForm = form;
}

bool TlxForm::CanShowModal() const {
  return !isVisible() && g_modalForm != this;
}

bool TlxForm::DoModalCallBack() {
  bool wait = false;
  if (OnModalCallBack) OnModalCallBack(*this, wait);
  return wait;
}

bool TlxForm::InModalCallBack(QWidget* form) {
  auto* f = qobject_cast<TlxForm*>(form);
  return f != nullptr && f->DoModalCallBack();
}

TModalResult TlxForm::ShowModal() {
  TlxForm* const previous = g_modalForm;
  // Restores the outer modal form on each return path. It lives on the stack and touches no
  // member, so it works even after this form was deleted.
  struct Restore {
    TlxForm* previous;
    ~Restore() { g_modalForm = previous; }
  } restore{previous};
  g_modalForm = this;

  while (InModalCallBack(this)) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

  // Drops a result left from an earlier showing.
  modalResult_ = mrNone;
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  // A handler run by show() may already have set a result or hidden the form. No loop existed then
  // for it to end, so none may start now.
  if (modalResult_ == mrNone && isVisible()) {
    QEventLoop loop;
    QPointer<TlxForm> self(this);
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    // The form was deleted in the loop, so no member may be touched.
    if (self.isNull()) return mrCancel;
    // Cleared before the close below, so that closeEvent leaves the result alone. If OnCloseQuery
    // refuses that close, the form is hidden all the same.
    modalLoop_ = nullptr;
  }
  // Ended by a modal result: close as the close box would, so that the close notice goes out.
  if (isVisible() && !close()) hide();
  setWindowModality(Qt::NonModal);
  return modalResult_;
}

void TlxForm::SetModalResult(TModalResult result) {
  modalResult_ = result;
  if (result != mrNone && modalLoop_ != nullptr) modalLoop_->exit(0);
}

void TlxForm::LockPaint() {
  // Locks are counted: after two calls the first UnLockPaint returns false and the second repaints
  // and returns true.
  if (lockPaintCount_++ == 0 && isVisible()) setUpdatesEnabled(false);
}

bool TlxForm::UnLockPaint() {
  if (lockPaintCount_ <= 0) return false;
  if (--lockPaintCount_ > 0) return false;
  setUpdatesEnabled(true);
  update();
  return true;
}

void TlxForm::SafeSetFocus(QWidget* control) {
  // The control may be deleted before the queued call runs; the pointer is then null and nothing
  // happens.
  QPointer<QWidget> target(control);
  QMetaObject::invokeMethod(
      this,
      [target] {
        if (target) target->setFocus(Qt::OtherFocusReason);
      },
      Qt::QueuedConnection);
}

void TlxForm::ApplyCaptionColor() {
  if (!IsInterfaceColorChosen()) return;
#ifdef _WIN32
  // winId() would create the native window too early. When it comes into being, WinIdChange brings
  // us here again.
  if (testAttribute(Qt::WA_WState_Created)) {
    SetNativeCaptionColor(reinterpret_cast<void*>(winId()),
                          TlxStyleResource::GetColor("lx.window.bk2.clr", ""));
  }
#endif
}

void TlxForm::CheckScale() {
  const float scale = static_cast<float>(devicePixelRatioF());
  if (scale == lastScale_) return;
  TlxMessageManager::Default().SendMessage(TlxScaleChangedMessage{this, scale});
  // Stored after the notice, so LastScale() still gives the old scale to its receivers. It starts
  // at 0, so the first show sends one.
  lastScale_ = scale;
}

void TlxForm::ClosePopups() {
  // A popup that refuses to close must not hold us in the loop.
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr) return;
    popup->close();
  }
}

void TlxForm::BeginUserResize() {
  if (resizing_) return;
  resizing_ = true;
  TlxMessageManager::Default().SendMessage(TlxMessageSizeBegin{this});
}

void TlxForm::EndUserResize() {
  // Each left-over mouse release calls this too; without a resize under way it does nothing.
  if (!resizing_) return;
  resizing_ = false;
  TlxMessageManager::Default().SendMessage(TlxMessageSizeEnd{this});
}

bool TlxForm::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::WinIdChange:
      ApplyCaptionColor();
      break;
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
      CheckScale();
      break;
    default:
      break;
  }
  return QWidget::event(e);
}

void TlxForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The window system's own shows, such as a restore from minimized, are not repeated to the
  // handlers.
  if (e->spontaneous()) return;
  shown_ = true;
  CheckScale();
#ifdef _WIN32
  if (isMaximized() && !windowPlacementRect_.isEmpty()) ApplyWindowPlacement();
#endif
  emit OnShow();
  if (!beforeShown_) {
    // Set before the hook, so a show from within it cannot run it twice.
    beforeShown_ = true;
    DoBeforeFirstShow();
  }
}

void TlxForm::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  if (shown_ && !initialState_) {
    // Set first, so a repaint caused by the hook does not start this again. The queued call runs
    // once this paint event is over.
    initialState_ = true;
    DoFirstPaint();
    QMetaObject::invokeMethod(this, &TlxForm::OnInitiallyShown, Qt::QueuedConnection);
  }
}

void TlxForm::OnInitiallyShown() {
  if (initialShown_) return;
  initialShown_ = true;
  DoAfterFirstPaint();
}

void TlxForm::moveEvent(QMoveEvent* e) {
  ClosePopups();
  QWidget::moveEvent(e);
  const QPoint p = pos();
  if (float(p.x()) != lastLeft_ || float(p.y()) != lastTop_) {
    lastLeft_ = float(p.x());
    lastTop_ = float(p.y());
    TlxMessageManager::Default().SendMessage(TlxFormMovedMessage{this});
  }
}

void TlxForm::resizeEvent(QResizeEvent* e) {
  ClosePopups();
  QWidget::resizeEvent(e);
}

void TlxForm::closeEvent(QCloseEvent* e) {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
  if (!e->isAccepted()) return;
  // A modal showing ended by the close box or any other close request answers "cancel".
  if (modalLoop_ != nullptr) {
    // A result already set by a button is kept; only a close without one becomes mrCancel.
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    modalLoop_->exit(0);
  }
  TlxMessageManager::Default().SendMessage(TlxAfterFormCloseMessage{this});
}

void TlxForm::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const bool esc = key == Qt::Key_Escape;
  if (!enter && !esc) {
    QWidget::keyPressEvent(e);
    return;
  }
  // The numeric keypad's Enter carries KeypadModifier. With Ctrl, Shift or Alt no button is
  // clicked, but the key is still used up.
  if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
    if (TlxButton* b = FindRoleButton(this, enter)) b->click();
  }
  // Neither key travels further: it must not close or otherwise affect the window.
  e->accept();
}

void TlxForm::mouseReleaseEvent(QMouseEvent* e) {
  EndUserResize();
  QWidget::mouseReleaseEvent(e);
}

}  // namespace lx
