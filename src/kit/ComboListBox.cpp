/*
 * Sets up the frameless list shown in a drop-down; rows may differ in height, so none is assumed
 * uniform.
 */
#include "kit/ComboListBox.h"

#include "kit/Style.h"

namespace lx {

TlxComboListBox::TlxComboListBox(QWidget* parent) : QListWidget(parent) {
  TlxStyle::SetStyleLookupOf(this, QStringLiteral("lx.listbox.popup.style"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setMouseTracking(true);
  setUniformItemSizes(false);
}

}  // namespace lx
