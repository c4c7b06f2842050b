/*
 * Builds a message window from the caller's title, text, type and buttons and returns the answer.
 * A pending one-shot answer comes first, then the hook, and without either the window runs its
 * modal loop. Both answer sources are shared by the whole process. A static initialiser hands the
 * factory to TlxMessageDlg.
 */
#include "kit/MessageDlgQt.h"

#include <QApplication>
#include <QPointer>
#include <optional>

#include "kit/MessageDlgForm.h"

namespace lx {

namespace {

// A function-local static is built on first use, so it can be set even from another unit's static
// initialiser.
TlxMessageDlgQt::AnswerHook& Hook() {
  static TlxMessageDlgQt::AnswerHook hook;
  return hook;
}
std::optional<TModalResult>& NextAnswer() {
  static std::optional<TModalResult> next;
  return next;
}

// Linking this unit is enough for dialogs to appear.
const bool kRegistered = [] {
  TlxMessageDlgQt::Register();
  return true;
}();

}  // namespace

std::shared_ptr<IlxMessageDlg> TlxMessageDlgQt::CreateMessageDlg() {
  return std::make_shared<TlxMessageDlgQt>();
}

void TlxMessageDlgQt::Register() {
  (void)kRegistered;
  TlxMessageDlg::RegisterDefaultCreateMethod(&TlxMessageDlgQt::CreateMessageDlg);
}

void TlxMessageDlgQt::SetAnswerHook(AnswerHook hook) {
  Hook() = std::move(hook);
}
void TlxMessageDlgQt::SetNextAnswer(TModalResult result) {
  NextAnswer() = result;
}

TModalResult TlxMessageDlgQt::lxMessageDlgEx(const std::string& title, const std::string& msg,
                                             TMsgDlgType type, const TlxVarArray& leftButtons,
                                             const TlxVarArray& rightButtons, int /*helpCtx*/,
                                             TModalResult defaultResult) {
  TlxForm* owner = qobject_cast<TlxForm*>(QApplication::activeWindow());
  QPointer<TForm_MessageDlg> dlg = new TForm_MessageDlg(owner);
  // Destroyed in every case, also when the modal loop throws.
  struct Destroy {
    QPointer<TForm_MessageDlg>& dlg;
    ~Destroy() { delete dlg.data(); }
  } destroy{dlg};

  dlg->setWindowTitle(QString::fromStdString(title));
  dlg->SetMsg(QString::fromStdString(msg));
  dlg->SetMsgType(type);
  dlg->SetDefaultResult(defaultResult);
  dlg->SetButtons(leftButtons, rightButtons);
  if (TlxForm::MainForm() == nullptr) dlg->SetCentreOnPrimaryScreen(true);

  // The one-shot answer is cleared as it is taken, so the following dialog behaves normally. The
  // window has been built by now but is not shown.
  if (std::optional<TModalResult> next = NextAnswer()) {
    NextAnswer().reset();
    return *next;
  }
  if (Hook()) {
    dlg->show();
    const TModalResult result = Hook()(*dlg);
    // The hook may have destroyed the window; the QPointer is null then.
    if (dlg) dlg->hide();
    return result;
  }
  return dlg->ShowModal();
}

}  // namespace lx
