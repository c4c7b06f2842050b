#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace lx {

enum TMsgDlgType : int { mtWarning = 0, mtError, mtInformation, mtConfirmation, mtCustom };

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrClose = 8;
inline constexpr TModalResult mrAll = 12;
inline constexpr TModalResult mrNoToAll = 13;
inline constexpr TModalResult mrYesToAll = 14;

// Bit positions of the standard buttons in a button set.
enum TMsgDlgBtn : int {
  mbYes = 0,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose
};

// A set of standard buttons, one bit per TMsgDlgBtn.
class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn b : buttons) bits_ = static_cast<std::uint16_t>(bits_ | (1u << b));
  }
  static constexpr TMsgDlgButtons FromWord(std::uint16_t bits) {
    TMsgDlgButtons s;
    s.bits_ = bits;
    return s;
  }
  constexpr bool Contains(TMsgDlgBtn b) const { return (bits_ & (1u << b)) != 0; }
  constexpr std::uint16_t Word() const { return bits_; }

 private:
  std::uint16_t bits_ = 0;
};

// A button list as the dialog interface carries it: each caption entry is followed by the modal
// result of that button, so n buttons take 2n entries.
using TlxVarArray = std::vector<std::variant<std::string, int>>;

struct TlxDlgButton {
  std::string caption;
  TModalResult result;
  bool operator==(const TlxDlgButton&) const = default;
};
// The (caption, result) pairs of a list, in list order; entries that do not form a pair are
// skipped.
std::vector<TlxDlgButton> VarArrayToButtons(const TlxVarArray& list);

// A dialog implementation. Shown and answered inside the call.
class IlxMessageDlg {
 public:
  virtual ~IlxMessageDlg() = default;
  virtual TModalResult lxMessageDlgEx(const std::string& title, const std::string& msg,
                                      TMsgDlgType type, const TlxVarArray& leftButtons,
                                      const TlxVarArray& rightButtons, int helpCtx,
                                      TModalResult defaultResult) = 0;
};

using TlxMessageDlgCreateMethod = std::function<std::shared_ptr<IlxMessageDlg>()>;

// The dialog front end: turns a type and a button set into a title and button lists and hands
// them to the registered implementation. Without one, every call answers its default result.
class TlxMessageDlg {
 public:
  TlxMessageDlg() = delete;

  static TModalResult lxMessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons,
                                   int helpCtx, TModalResult defaultResult);
  static TModalResult lxMessageDlgEx(const std::string& title, const std::string& msg,
                                     TMsgDlgType type, const TlxVarArray& leftButtons,
                                     const TlxVarArray& rightButtons, int helpCtx,
                                     TModalResult defaultResult);
  static void lxShowMessage(const std::string& msg);

  static std::string TypeToTitle(TMsgDlgType type);
  static TlxVarArray ButtonsToVarArray(TMsgDlgButtons buttons);
  static void FinalizeVarArray(TlxVarArray& list);

  // One process-wide factory; a later call replaces the earlier one (an empty one unregisters).
  static void RegisterDefaultCreateMethod(TlxMessageDlgCreateMethod createMethod);
  static const TlxMessageDlgCreateMethod& DefaultCreateMethod();
};

// Free forms of the front-end calls, as the workflows spell them.
inline TModalResult lxMessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons,
                                 int helpCtx, TModalResult defaultResult) {
  return TlxMessageDlg::lxMessageDlg(msg, type, buttons, helpCtx, defaultResult);
}
inline TModalResult lxMessageDlgEx(const std::string& title, const std::string& msg,
                                   TMsgDlgType type, const TlxVarArray& leftButtons,
                                   const TlxVarArray& rightButtons, int helpCtx,
                                   TModalResult defaultResult) {
  return TlxMessageDlg::lxMessageDlgEx(title, msg, type, leftButtons, rightButtons, helpCtx,
                                       defaultResult);
}
inline void lxShowMessage(const std::string& msg) {
  TlxMessageDlg::lxShowMessage(msg);
}

}  // namespace lx
