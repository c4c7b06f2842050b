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
class TFrame_ProfileItem : public QWidget {
  Q_OBJECT
 public:
  // The row starts checked; `onChange` runs on every later change of the box, not for that.
  TFrame_ProfileItem(QWidget* owner, std::int32_t dataIndex, const QString& displayText,
                     std::function<void()> onChange);

  std::int32_t DataIndex() const { return FDataIndex; }
  bool IsChecked() const;
  // A different value raises the change notice, as a click does.
  void SetIsChecked(bool checked);
  QString Text() const;
  void SetText(const QString& text);

  TlxCheckBox* CheckBox_Profile = nullptr;

  static constexpr int kDesignWidth = 472;
  static constexpr int kDesignHeight = 22;

 private:
  std::int32_t FDataIndex;
};

}  // namespace lx
