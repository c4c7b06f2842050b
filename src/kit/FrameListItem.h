#pragma once

namespace lx {

// An item of a TlxScrollList that takes part in the list's selection. Items that do not
// implement it are passed over by ItemIndex and SetSelectedItem.
class IlxFrameListItem {
 public:
  virtual ~IlxFrameListItem() = default;
  virtual bool IsSelected() const = 0;
  virtual void SetIsSelected(bool selected) = 0;
};

}  // namespace lx
