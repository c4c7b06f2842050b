/*
 * Keeps the window's model: profiles and manifest entries, each with a parallel vector of ticks
 * that is rebuilt whenever its list is replaced. A row number indexes a list and its ticks alike,
 * so the two must keep the same length. Loading and measuring change the records, clicks change
 * the ticks, and the button states, totals and run inputs are computed from them afresh on each
 * call. There is no locking here, so calls must not overlap across threads.
 */
#include "WindowState.h"

#include <algorithm>

#include "profiles/ExportSize.h"
#include "transfer/RowTexts.h"
#include "transfer/TransferSizes.h"

namespace lx::appstate {

void WindowState::SetExportProfiles(TlxProfileList profiles) {
  exportProfiles_ = std::move(profiles);
  exportTicks_.assign(exportProfiles_.size(), true);
  // With nothing to measure no step of the size pass will come to end the "Calculating...".
  awaitingFirstSize_ = !exportProfiles_.empty();
}

void WindowState::ApplyMeasuredSize(int row, std::int64_t totalBytes, std::int64_t resourcesBytes) {
  // Any step ends the "Calculating..." total, even one for a row that is gone.
  awaitingFirstSize_ = false;
  if (!HasRow(List::Export, row)) return;
  TlxProfile& profile = *exportProfiles_[static_cast<std::size_t>(row)];
  profile.SetResourcesSizeBytes(resourcesBytes);
  profile.SetTotalSizeBytes(totalBytes);
}

void WindowState::SetIncludeResources(bool include) {
  includeResources_ = include;
}

void WindowState::SetImportManifest(std::unique_ptr<TlxProfileManifest> manifest) {
  importManifest_ = std::move(manifest);
  // No manifest gives no ticks, so every import row number is then refused by HasRow.
  importTicks_.assign(importManifest_ ? importManifest_->Profiles.size() : 0, true);
}

void WindowState::SetChecked(List list, int row, bool checked) {
  if (HasRow(list, row)) Ticks(list)[static_cast<std::size_t>(row)] = checked;
}

void WindowState::SetAllChecked(List list, bool checked) {
  std::vector<bool>& ticks = Ticks(list);
  std::fill(ticks.begin(), ticks.end(), checked);
}

bool WindowState::IsChecked(List list, int row) const {
  return HasRow(list, row) && Ticks(list)[static_cast<std::size_t>(row)];
}

int WindowState::RowCount(List list) const {
  return static_cast<int>(Ticks(list).size());
}

SelectAll WindowState::SelectAllState(List list) const {
  const std::vector<bool>& ticks = Ticks(list);
  const auto ticked = std::count(ticks.begin(), ticks.end(), true);
  // An empty list counts as Checked, since 0 ticked equals 0 rows; of 3 rows, 2 ticked give Mixed.
  if (ticked == static_cast<std::ptrdiff_t>(ticks.size())) return SelectAll::Checked;
  return ticked == 0 ? SelectAll::Unchecked : SelectAll::Mixed;
}

void WindowState::SetBusy(bool busy) {
  busy_ = busy;
  // Going busy turns to the progress page; going idle leaves the page where it is.
  if (busy) page_ = Page::Progress;
}

bool WindowState::ExportEnabled() const {
  if (busy_) return false;
  bool anyTicked = false;
  for (std::size_t i = 0; i < exportTicks_.size(); ++i) {
    // Unticked rows are passed over, so an unmeasured one does not hold the button back.
    if (!exportTicks_[i]) continue;
    // A ticked profile still being measured would make the space check count it as empty.
    if (exportProfiles_[i]->TotalSizeBytes() < 0) return false;
    anyTicked = true;
  }
  return anyTicked;
}

bool WindowState::ImportEnabled() const {
  return !busy_ && std::find(importTicks_.begin(), importTicks_.end(), true) != importTicks_.end();
}

std::string WindowState::ExportTotalText() const {
  if (awaitingFirstSize_) return TotalCalculatingText();
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < exportTicks_.size(); ++i) {
    if (exportTicks_[i]) sum = AddSize(sum, GetExportSize(*exportProfiles_[i], includeResources_));
  }
  return TotalSelectedText(sum);
}

std::string WindowState::ImportTotalText() const {
  const std::int64_t sum =
      importManifest_ ? ImportRequiredBytes(*importManifest_, CheckedImportIndices()) : 0;
  return TotalSelectedText(sum);
}

TlxRowText WindowState::ExportRow(int row) const {
  if (!HasRow(List::Export, row)) return {};
  // The lx:: prefix is needed: this method's own name would otherwise hide the free function.
  return lx::ExportRow(*exportProfiles_[static_cast<std::size_t>(row)], includeResources_);
}

TlxRowText WindowState::ImportRow(int row) const {
  if (!HasRow(List::Import, row)) return {};
  // HasRow passes only while a tick exists, and ticks are made from a manifest, so importManifest_
  // is not null here.
  return lx::ImportRow(importManifest_->Profiles[static_cast<std::size_t>(row)]);
}

std::vector<TlxProfile> WindowState::CheckedExportProfiles() const {
  std::vector<TlxProfile> chosen;
  for (std::size_t i = 0; i < exportTicks_.size(); ++i) {
    if (exportTicks_[i]) chosen.push_back(*exportProfiles_[i]);
  }
  return chosen;
}

std::vector<std::int32_t> WindowState::CheckedImportIndices() const {
  std::vector<std::int32_t> indices;
  for (std::size_t i = 0; i < importTicks_.size(); ++i) {
    if (importTicks_[i]) indices.push_back(static_cast<std::int32_t>(i));
  }
  return indices;
}

bool WindowState::HasRow(List list, int row) const {
  return row >= 0 && row < RowCount(list);
}

}  // namespace lx::appstate
