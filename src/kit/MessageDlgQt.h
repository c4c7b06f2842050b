#pragma once

#include <functional>
#include <memory>

#include "kit/MessageDlg.h"

namespace lx {

class TForm_MessageDlg;

// The dialog implementation on Qt: a TForm_MessageDlg shown modally. Register() hands it to
// TlxMessageDlg; it also registers itself when this unit is linked in.
class TlxMessageDlgQt : public IlxMessageDlg {
 public:
  static std::shared_ptr<IlxMessageDlg> CreateMessageDlg();
  static void Register();

  TModalResult lxMessageDlgEx(const std::string& title, const std::string& msg, TMsgDlgType type,
                              const TlxVarArray& leftButtons, const TlxVarArray& rightButtons,
                              int helpCtx, TModalResult defaultResult) override;

  // The seam for tests and unattended runs: when set, the dialog is built and shown without a
  // modal loop and the hook gives the answer (it may inspect or press on the window first).
  using AnswerHook = std::function<TModalResult(TForm_MessageDlg& dialog)>;
  static void SetAnswerHook(AnswerHook hook);
  // One-shot form of the seam: the next dialog answers Result without being shown modally.
  static void SetNextAnswer(TModalResult result);
};

}  // namespace lx
