#pragma once

#include <vector>

#include "kit/Form.h"
#include "kit/MessageDlg.h"

namespace lx {

class TlxButton;
class TlxGlyph;
class TlxImageCollection;
class TlxLabel;
class TlxStyledLayout;

// The kit's message dialog window: an icon, the message, and a left and a right group of
// buttons, grown in height to fit the message.
class TForm_MessageDlg : public TlxForm {
  Q_OBJECT
 public:
  explicit TForm_MessageDlg(QWidget* owner = nullptr);
  ~TForm_MessageDlg() override;

  static constexpr int kDesignedWidth = 463;
  static constexpr int kDesignedHeight = 95;

  QString Msg() const;
  void SetMsg(const QString& msg);
  TMsgDlgType MsgType() const { return msgType_; }
  void SetMsgType(TMsgDlgType type);
  TModalResult DefaultResult() const { return defaultResult_; }
  void SetDefaultResult(TModalResult r) { defaultResult_ = r; }
  // Builds the left group, then the right one; a second call replaces a group.
  void SetButtons(const TlxVarArray& leftButtons, const TlxVarArray& rightButtons);

  // The image name the icon shows ("warning", "error", "information", "question").
  QString IconImageName() const;
  const std::vector<TlxButton*>& LeftButtons() const { return left_; }
  const std::vector<TlxButton*>& RightButtons() const { return right_; }
  TlxLabel* Label_Msg() const { return labelMsg_; }
  TlxGlyph* Icon() const { return icon_; }
  TlxStyledLayout* Panel_Buttons() const { return panelButtons_; }
  QWidget* Panel_Message() const { return panelMessage_; }

  // When set, the window is placed by the show event (no main form yet).
  void SetCentreOnPrimaryScreen(bool v) { centreOnScreen_ = v; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildGroup(const TlxVarArray& list, bool leftSide);
  void PlaceButtons();
  void SizeToMessage();

  TMsgDlgType msgType_ = mtCustom;
  TModalResult defaultResult_ = mrNone;
  bool centreOnScreen_ = false;
  TlxImageCollection* images_ = nullptr;
  TlxStyledLayout* panelTop_ = nullptr;
  TlxStyledLayout* panelButtons_ = nullptr;
  QWidget* panelIcon_ = nullptr;
  QWidget* panelMessage_ = nullptr;
  TlxGlyph* icon_ = nullptr;
  TlxLabel* labelMsg_ = nullptr;
  std::vector<TlxButton*> left_;
  std::vector<TlxButton*> right_;
};

}  // namespace lx
