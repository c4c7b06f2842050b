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

  int DropDownCount() const { return drop_down_count_; }
  void SetDropDownCount(int n) { drop_down_count_ = std::max(1, n); }
  double ItemWidth() const { return item_width_; }
  void SetItemWidth(double w) { item_width_ = w; }
  double ItemHeight() const { return item_height_; }
  void SetItemHeight(double h) { item_height_ = h; }
  bool CanDropDown() const { return can_drop_down_; }
  void SetCanDropDown(bool v) { can_drop_down_ = v; }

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
  int drop_down_count_ = 8;
  double item_width_ = 0;
  double item_height_ = 0;
  bool can_drop_down_ = true;
  int index_at_open_ = -1;
  QString search_;
  QElapsedTimer last_key_;
};

}  // namespace lx
