#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

#include "kit/MessageDlg.h"
#include "kit/MessageManager.h"

class QEventLoop;

namespace lx {

class TlxForm;
using TlxOnModalCallBackEvent = std::function<void(TlxForm& form, bool& wait)>;

// The base of every kit window: Enter and Esc end at the form after the default and cancel
// buttons had their turn; moving or resizing closes open popups; scale, move, close and resize
// notices go out on the message bus; modal showing goes through ShowModal, which records the modal
// kit form; paint locks; queued focus; the caption takes the window colour on Windows 11.
class TlxForm : public QWidget {
  Q_OBJECT
 public:
  explicit TlxForm(QWidget* owner = nullptr);
  ~TlxForm() override;

  // Shows the form modally and returns the modal result that ended it (mrCancel when closed).
  TModalResult ShowModal();
  TModalResult lxShowModal() { return ShowModal(); }
  bool CanShowModal() const;
  // The kit form being shown modally right now, or nullptr.
  static TlxForm* ModalForm();
  static bool InModalCallBack(QWidget* form);

  TModalResult ModalResult() const { return modalResult_; }
  // A non-zero result ends a modal showing.
  void SetModalResult(TModalResult result);

  // The application's main form: dialogs shown before it exists centre on the primary display.
  static TlxForm* MainForm();
  static void SetMainForm(TlxForm* form);

  void LockPaint();
  bool UnLockPaint();
  bool IsPaintLocked() const { return !initialShown_ || lockPaintCount_ > 0; }

  // Gives Control focus later, outside the current event.
  void SafeSetFocus(QWidget* control);

  TlxOnModalCallBackEvent OnModalCallBack;
  // Asked first when the form is about to close; canClose starts true. Setting it false keeps
  // the form open, and none of the form's own close handling runs.
  std::function<void(QObject* sender, bool& canClose)> OnCloseQuery;
  bool CanMinimize() const { return canMinimize_; }
  void SetCanMinimize(bool v) { canMinimize_ = v; }
  bool CanRoundWndSize() const { return canRoundWndSize_; }
  void SetCanRoundWndSize(bool v) { canRoundWndSize_ = v; }
  bool Resizing() const { return resizing_; }
  bool WantProportionalSizing() const { return resizing_; }
  QRect WindowPlacementRect() const { return windowPlacementRect_; }
  void SetWindowPlacementRect(const QRect& r) { windowPlacementRect_ = r; }
  float LastScale() const { return lastScale_; }
  bool Shown() const { return shown_; }
  bool InitialState() const { return initialState_; }
  bool InitialShown() const { return initialShown_; }
  bool BeforeShown() const { return beforeShown_; }

  // The user began or ended dragging the window border (fed by the window system's notices).
  void BeginUserResize();
  void EndUserResize();

 signals:
  // The form's show event; runs after the kit's own show handling.
  void OnShow();

 protected:
  virtual void DoInterfaceColorChanged() {}
  virtual void DoBeforeFirstShow() {}
  virtual void DoFirstPaint() {}
  virtual void DoAfterFirstPaint() {}
  virtual bool DoModalCallBack();

  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
#ifdef _WIN32
  bool nativeEvent(const QByteArray& type, void* message, qintptr* result) override;
#endif

 private:
  void ApplyCaptionColor();
  void CheckScale();
  static void ClosePopups();
  void OnInitiallyShown();
#ifdef _WIN32
  // Gives the system WindowPlacementRect as the normal bounds of the maximized window, then
  // clears it (win32/FormWin.cpp).
  void ApplyWindowPlacement();
#endif

  float lastScale_ = 0;
  float lastLeft_ = 0;
  float lastTop_ = 0;
  bool resizing_ = false;
  bool shown_ = false;
  bool initialState_ = false;
  bool beforeShown_ = false;
  bool canMinimize_ = true;
  bool canRoundWndSize_ = false;
  QRect windowPlacementRect_;
  bool initialShown_ = false;
  int lockPaintCount_ = 0;
  TModalResult modalResult_ = mrNone;
  QEventLoop* modalLoop_ = nullptr;
  TlxSubscription colourSubscription_;
};

}  // namespace lx
