#include "WindowState.h"

#include <algorithm>

#include "transfer/RowTexts.h"
#include "transfer/TransferSizes.h"

namespace lx::appstate {

void WindowState::SetExportProfiles(TlxProfileList profiles) {
  FExportProfiles = std::move(profiles);
  FExportTicks.assign(FExportProfiles.size(), true);
  // With nothing to measure no step of the size pass will come to end the "Calculating...".
  FAwaitingFirstSize = !FExportProfiles.empty();
}

void WindowState::ApplyMeasuredSize(int row, std::int64_t totalBytes, std::int64_t resourcesBytes) {
  FAwaitingFirstSize = false;
  if (!HasRow(List::Export, row)) return;
  TlxProfile& profile = *FExportProfiles[static_cast<std::size_t>(row)];
  profile.SetResourcesSizeBytes(resourcesBytes);
  profile.SetTotalSizeBytes(totalBytes);
}

void WindowState::SetIncludeResources(bool include) {
  FIncludeResources = include;
}

void WindowState::SetImportManifest(std::unique_ptr<TlxProfileManifest> manifest) {
  FImportManifest = std::move(manifest);
  FImportTicks.assign(FImportManifest ? FImportManifest->Profiles.size() : 0, true);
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
  if (ticked == static_cast<std::ptrdiff_t>(ticks.size())) return SelectAll::Checked;
  return ticked == 0 ? SelectAll::Unchecked : SelectAll::Mixed;
}

void WindowState::SetBusy(bool busy) {
  FBusy = busy;
  if (busy) FPage = Page::Progress;
}

bool WindowState::ExportEnabled() const {
  if (FBusy) return false;
  bool anyTicked = false;
  for (std::size_t i = 0; i < FExportTicks.size(); ++i) {
    if (!FExportTicks[i]) continue;
    // A ticked profile still being measured would make the space check count it as empty.
    if (FExportProfiles[i]->TotalSizeBytes() < 0) return false;
    anyTicked = true;
  }
  return anyTicked;
}

bool WindowState::ImportEnabled() const {
  return !FBusy && std::find(FImportTicks.begin(), FImportTicks.end(), true) != FImportTicks.end();
}

std::string WindowState::ExportTotalText() const {
  if (FAwaitingFirstSize) return TotalCalculatingText();
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < FExportTicks.size(); ++i) {
    if (FExportTicks[i]) sum = AddSize(sum, GetExportSize(*FExportProfiles[i], FIncludeResources));
  }
  return TotalSelectedText(sum);
}

std::string WindowState::ImportTotalText() const {
  const std::int64_t sum =
      FImportManifest ? ImportRequiredBytes(*FImportManifest, CheckedImportIndices()) : 0;
  return TotalSelectedText(sum);
}

std::string WindowState::ExportRowText(int row) const {
  if (!HasRow(List::Export, row)) return {};
  return lx::ExportRowText(*FExportProfiles[static_cast<std::size_t>(row)], FIncludeResources);
}

std::string WindowState::ImportRowText(int row) const {
  if (!HasRow(List::Import, row)) return {};
  return lx::ImportRowText(FImportManifest->Profiles[static_cast<std::size_t>(row)]);
}

std::vector<TlxProfile> WindowState::CheckedExportProfiles() const {
  std::vector<TlxProfile> chosen;
  for (std::size_t i = 0; i < FExportTicks.size(); ++i) {
    if (FExportTicks[i]) chosen.push_back(*FExportProfiles[i]);
  }
  return chosen;
}

std::vector<std::int32_t> WindowState::CheckedImportIndices() const {
  std::vector<std::int32_t> indices;
  for (std::size_t i = 0; i < FImportTicks.size(); ++i) {
    if (FImportTicks[i]) indices.push_back(static_cast<std::int32_t>(i));
  }
  return indices;
}

bool WindowState::HasRow(List list, int row) const {
  return row >= 0 && row < RowCount(list);
}

}  // namespace lx::appstate
