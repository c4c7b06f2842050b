#pragma once

#include <QListWidget>

namespace lx {

// The list inside a combo box's drop-down ("lx.listbox.popup.style").
class TlxComboListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TlxComboListBox(QWidget* parent = nullptr);
};

}  // namespace lx
