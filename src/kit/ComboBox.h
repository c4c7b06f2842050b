#pragma once

#include <QElapsedTimer>
#include <QStringList>

#include "kit/CustomCombo.h"

namespace lx {

class TlxComboListBox;

// A drop-down list of texts with the kit's index rules and keyboard, including a type-ahead
// search that starts anew after 750 ms without a key.
class TlxComboBox : public TlxCustomCombo {
  Q_OBJECT
 public:
  explicit TlxComboBox(QWidget* parent = nullptr);
  ~TlxComboBox() override;

  const QStringList& Items() const { return items_; }
  void SetItems(const QStringList& items);
  void AddItem(const QString& item);
  int Count() const { return int(items_.size()); }
  void Clear();

  int ItemIndex() const { return index_; }
  // Keeps an out-of-range index but shows an empty text. OnChange when the shown text changes.
  void SetItemIndex(int index);
  void ItemIndexNoChange(int index);

  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int n) { dropDownCount_ = std::max(1, n); }
  double ItemWidth() const { return itemWidth_; }
  void SetItemWidth(double w) { itemWidth_ = w; }
  double ItemHeight() const { return itemHeight_; }
  void SetItemHeight(double h) { itemHeight_ = h; }
  bool CanDropDown() const { return canDropDown_; }
  void SetCanDropDown(bool v) { canDropDown_ = v; }

  void DropDown() override;
  void CancelPopup() override;
  TlxComboListBox* ListBox() const;

  // Handles a key as the combo box does; returns whether it was consumed. Keys reach it from the
  // box itself and, while dropped down, from its list.
  bool HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void ApplyIndex(int index, bool notify);
  void SelectByKey(int index);
  void TypeAhead(int key, const QString& text);
  void CloseUp(bool apply);
  void OnPopupHidden();

  QStringList items_;
  int index_ = -1;
  int dropDownCount_ = 8;
  double itemWidth_ = 0;
  double itemHeight_ = 0;
  bool canDropDown_ = true;
  int indexAtOpen_ = -1;
  QString search_;
  QElapsedTimer lastKey_;
};

}  // namespace lx
