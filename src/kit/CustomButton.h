#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>

#include "kit/MessageDlg.h"
#include "kit/PictureHelper.h"
#include "kit/StyleState.h"

#include <QMenu>

namespace lx {

// A push button with the kit's selection model: buttons that stay selected, groups that keep one
// member selected, OnSelect on every completed click, and a 250 ms suppression of presses that
// follow a press or release too quickly.
class TlxCustomButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TlxCustomButton(QWidget* parent = nullptr);
  ~TlxCustomButton() override;

  QString Text() const { return text(); }
  void SetText(const QString& t) { setText(t); }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult r) { modalResult_ = r; }

  bool StaysSelected() const { return staysSelected_; }
  void SetStaysSelected(bool v);
  QString GroupName() const { return groupName_; }
  void SetGroupName(const QString& name) { groupName_ = name.trimmed(); }
  // A group is in effect for a name other than "", "0" and "-1".
  bool InGroup() const;
  bool AllowAllUnSelected() const { return allowAllUnselected_; }
  void SetAllowAllUnSelected(bool v) { allowAllUnselected_ = v; }
  bool IsSelected() const { return isSelected_; }
  void SetIsSelected(bool v);
  bool SelectOnMouseDown() const { return selectOnMouseDown_; }
  void SetSelectOnMouseDown(bool v) { selectOnMouseDown_ = v; }
  QMenu* DropDownMenu() const { return dropDownMenu_; }
  void SetDropDownMenu(QMenu* menu) { dropDownMenu_ = menu; }

  QString StyleLookup() const;
  void SetStyleLookup(const QString& lookup);
  TlxPictureHelperBS& PictureHelper() { return picture_; }

  // State flags the templates follow.
  bool IsHover() const { return hover_; }
  bool IsPressed() const { return pressed_ && isDown(); }
  bool IsNormal() const;
  bool IsHot() const;
  bool IsHotDown() const;
  bool IsHotSelected() const;
  bool IsSelectedEx() const;
  bool IsFramed() const;
  static constexpr bool IsButton() { return true; }
  TlxStyleState StyleState() const;

  QSize sizeHint() const override;

 signals:
  void OnSelect();
  void OnChange();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

  // The press and release a key stands for: selection and OnSelect, but no click. True when the
  // release completed the press (it was not swallowed as too quick).
  bool PressAndReleaseFromKey();
  // Draws the glyph and caption over the template; combo boxes add their own.
  virtual void DrawContent(QPainter& p, const QRectF& content, const QColor& textColor);
  // Whether the button shows as selected: its selection if it stays selected, else pressed.
  bool SelectedLook() const;
  // Drops the hover look until the pointer moves over the button again (a popup that held the
  // pointer closed: the button saw no leave).
  void ClearHover();

 private:
  // Returns false when the press was swallowed.
  bool AcceptPress();
  // Returns whether the release completed a click.
  bool FinishRelease(bool inside);
  void ClearSelectionSilently();

  int tag_ = 0;
  TModalResult modalResult_ = mrNone;
  bool isSelected_ = false;
  bool rememberedSelected_ = false;
  bool staysSelected_ = false;
  bool allowAllUnselected_ = false;
  QString groupName_;
  bool selectOnMouseDown_ = false;
  bool pressed_ = false;
  bool wasSelected_ = false;
  bool hover_ = false;
  QTimer suppressTimer_;
  QPointer<QMenu> dropDownMenu_;
  TlxPictureHelperBS picture_;
};

}  // namespace lx
