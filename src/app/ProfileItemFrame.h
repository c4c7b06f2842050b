#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace lx {

class TlxCheckBox;

// One row of a profile list: a check box whose caption is the row text. DataIndex says what the
// row stands for: a position in the window's local profiles (export) or in the loaded
// manifest's entries (import).
//
// The text comes in two parts: a head (version and name) and a tail (the size). Where the row is
// too narrow for both, the head ends in "…" and the tail stays whole; the whole text is then the
// box's tooltip. Screen readers always get the whole text.
class TFrame_ProfileItem : public QWidget {
  Q_OBJECT
 public:
  // The row starts checked; `onChange` runs on every later change of the box, not for that.
  TFrame_ProfileItem(QWidget* owner, std::int32_t dataIndex, const QString& head,
                     const QString& tail, std::function<void()> onChange);

  std::int32_t DataIndex() const { return FDataIndex; }
  bool IsChecked() const;
  // A different value raises the change notice, as a click does.
  void SetIsChecked(bool checked);
  // The whole text, head and tail, however much of it the row shows.
  QString Text() const { return FHead + FTail; }
  void SetText(const QString& head, const QString& tail);
  // The caption as the row shows it at its present width.
  QString ShownText() const;

  TlxCheckBox* CheckBox_Profile = nullptr;

  static constexpr int kDesignWidth = 472;
  static constexpr int kDesignHeight = 22;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitText();

  std::int32_t FDataIndex;
  QString FHead;
  QString FTail;
};

}  // namespace lx
