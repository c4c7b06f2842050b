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

  TModalResult ModalResult() const { return modal_result_; }
  // A non-zero result ends a modal showing.
  void SetModalResult(TModalResult result);

  // The application's main form: dialogs shown before it exists centre on the primary display.
  static TlxForm* MainForm();
  static void SetMainForm(TlxForm* form);

  void LockPaint();
  bool UnLockPaint();
  bool IsPaintLocked() const { return !initial_shown_ || lock_paint_count_ > 0; }

  // Gives Control focus later, outside the current event.
  void SafeSetFocus(QWidget* control);

  TlxOnModalCallBackEvent OnModalCallBack;
  // Asked first when the form is about to close; canClose starts true. Setting it false keeps
  // the form open, and none of the form's own close handling runs.
  std::function<void(QObject* sender, bool& canClose)> OnCloseQuery;
  bool CanMinimize() const { return can_minimize_; }
  void SetCanMinimize(bool v) { can_minimize_ = v; }
  bool CanRoundWndSize() const { return can_round_wnd_size_; }
  void SetCanRoundWndSize(bool v) { can_round_wnd_size_ = v; }
  bool Resizing() const { return resizing_; }
  bool WantProportionalSizing() const { return resizing_; }
  QRect WindowPlacementRect() const { return window_placement_rect_; }
  void SetWindowPlacementRect(const QRect& r) { window_placement_rect_ = r; }
  float LastScale() const { return last_scale_; }
  bool Shown() const { return shown_; }
  bool InitialState() const { return initial_state_; }
  bool InitialShown() const { return initial_shown_; }
  bool BeforeShown() const { return before_shown_; }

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

  float last_scale_ = 0;
  float last_left_ = 0;
  float last_top_ = 0;
  bool resizing_ = false;
  bool shown_ = false;
  bool initial_state_ = false;
  bool before_shown_ = false;
  bool can_minimize_ = true;
  bool can_round_wnd_size_ = false;
  QRect window_placement_rect_;
  bool initial_shown_ = false;
  int lock_paint_count_ = 0;
  TModalResult modal_result_ = mrNone;
  QEventLoop* modal_loop_ = nullptr;
  TlxSubscription colour_subscription_;
};

}  // namespace lx
