/*
 * Turns a message type and a button set into a title and a flat list of captions and results, then
 * passes them to a dialog obtained from the registered factory. The calls narrow down to one path:
 * lxShowMessage goes through lxMessageDlg, which goes through lxMessageDlgEx. A missing factory,
 * or one that returns no dialog, yields the caller's default result.
 */
#include "kit/MessageDlg.h"

namespace lx {

namespace {

// Constructed on first use, so a factory can be registered during static initialisation.
TlxMessageDlgCreateMethod& Factory() {
  static TlxMessageDlgCreateMethod factory;
  return factory;
}

struct ButtonRow {
  TMsgDlgBtn flag;
  const char* caption;
  TModalResult result;
};

// The order of this table is the order of the buttons on screen.
constexpr ButtonRow kButtonOrder[] = {
    {mbYes, "Yes", mrYes},
    {mbNo, "No", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Cancel", mrCancel},
    {mbAll, "All", mrAll},
    {mbYesToAll, "Yes to &All", mrYesToAll},
    {mbNoToAll, "No to All", mrNoToAll},
    {mbAbort, "Abort", mrAbort},
    {mbRetry, "Retry", mrRetry},
    {mbIgnore, "Ignore", mrIgnore},
    {mbClose, "Close", mrClose},
};

}  // namespace

std::vector<TlxDlgButton> VarArrayToButtons(const TlxVarArray& list) {
  std::vector<TlxDlgButton> buttons;
  // Writing the bound as i + 1 keeps an empty list from underflowing the unsigned size and leaves
  // out a last caption without a result.
  for (std::size_t i = 0; i + 1 < list.size();) {
    const auto* caption = std::get_if<std::string>(&list[i]);
    const auto* result = std::get_if<int>(&list[i + 1]);
    if (caption != nullptr && result != nullptr) {
      buttons.push_back({*caption, *result});
      i += 2;
    } else {
      // Steps by one entry to get back in phase: in {"X", "Yes", 6} the first two entries are no
      // pair, and the next step finds "Yes" with 6.
      ++i;
    }
  }
  return buttons;
}

TModalResult TlxMessageDlg::lxMessageDlg(const std::string& msg, TMsgDlgType type,
                                         TMsgDlgButtons buttons, int helpCtx,
                                         TModalResult defaultResult) {
  // Standard buttons all go to the right group; the left one stays empty.
  TlxVarArray right = ButtonsToVarArray(buttons);
  const TModalResult result =
      lxMessageDlgEx(TypeToTitle(type), msg, type, {}, right, helpCtx, defaultResult);
  FinalizeVarArray(right);
  return result;
}

TModalResult TlxMessageDlg::lxMessageDlgEx(const std::string& title, const std::string& msg,
                                           TMsgDlgType type, const TlxVarArray& leftButtons,
                                           const TlxVarArray& rightButtons, int helpCtx,
                                           TModalResult defaultResult) {
  const TlxMessageDlgCreateMethod& create = Factory();
  if (!create) return defaultResult;
  // The shared pointer keeps the dialog alive until its answer has been returned.
  std::shared_ptr<IlxMessageDlg> dlg = create();
  if (!dlg) return defaultResult;
  return dlg->lxMessageDlgEx(title, msg, type, leftButtons, rightButtons, helpCtx, defaultResult);
}

void TlxMessageDlg::lxShowMessage(const std::string& msg) {
  (void)lxMessageDlg(msg, mtInformation, {mbOK}, 0, mrOk);
}

std::string TlxMessageDlg::TypeToTitle(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirm";
    default:
      return "Application Message";
  }
}

TlxVarArray TlxMessageDlg::ButtonsToVarArray(TMsgDlgButtons buttons) {
  TlxVarArray list;
  for (const ButtonRow& row : kButtonOrder) {
    // The table decides the order, not the caller: {mbCancel, mbYes} gives "Yes", 6, "Cancel", 2.
    // A flag without a row, such as mbHelp, adds no entry.
    if (!buttons.Contains(row.flag)) continue;
    list.emplace_back(std::string(row.caption));
    list.emplace_back(row.result);
  }
  return list;
}

void TlxMessageDlg::FinalizeVarArray(TlxVarArray& list) {
  list.clear();
  // clear() alone keeps the capacity; this asks the vector to give the memory back too.
  list.shrink_to_fit();
}

void TlxMessageDlg::RegisterDefaultCreateMethod(TlxMessageDlgCreateMethod createMethod) {
  Factory() = std::move(createMethod);
}

const TlxMessageDlgCreateMethod& TlxMessageDlg::DefaultCreateMethod() {
  // Refers to the live factory, so a reference that is held sees a later registration.
  return Factory();
}

}  // namespace lx
