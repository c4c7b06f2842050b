// The two profile lists: filling them, their row texts and totals, Select All in both
// directions, and the size pass that measures the local profiles.
#include "MainForm.h"
#include "ProfileItemFrame.h"
#include "QtText.h"
#include "SizePass.h"
#include "UiInbox.h"
#include "kit/CheckBox.h"
#include "kit/Label.h"
#include "kit/StyledLayout.h"
#include "transfer/RowTexts.h"
#include "transfer/TransferSizes.h"

namespace lx {

namespace {

// Runs `body` with `flag` set, clearing it again however `body` ends.
template <class Body>
void WithFlag(bool& flag, Body&& body) {
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{flag};
  flag = true;
  body();
}

}  // namespace

void TForm_Main::FillExportList() {
  FExportList->ClearItems();
  CheckBox_SelectAllExport->StateNoChange(cbChecked);
  {
    TlxUpdateLock lock(*FExportList);
    for (std::size_t i = 0; i < FExistingProfiles.size(); ++i) {
      const bool includeResources = CheckBox_IncludeResources->IsChecked();
      const TlxRowText text = ExportRow(*FExistingProfiles[i], includeResources);
      FExportList->AddItem(new TFrame_ProfileItem(this, static_cast<std::int32_t>(i),
                                                  ToQt(text.Head), ToQt(text.Tail),
                                                  [this] { ExportItemChange(); }));
    }
  }
  Label_ExportTotalSize->setText(ToQt(TotalCalculatingText()));
  Layout_Export_Selection->show();
  CalculateExportSizesAsync();
  // With nothing to measure no step of the pass will come to end the "Calculating...".
  if (FExistingProfiles.empty()) UpdateExportTotal();
  UpdateButtons();
}

void TForm_Main::FillImportList() {
  FImportList->ClearItems();
  if (!FImportManifest) return;
  CheckBox_SelectAllImport->StateNoChange(cbChecked);
  {
    TlxUpdateLock lock(*FImportList);
    const auto& entries = FImportManifest->Profiles;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const TlxRowText text = ImportRow(entries[i]);
      FImportList->AddItem(new TFrame_ProfileItem(this, static_cast<std::int32_t>(i),
                                                  ToQt(text.Head), ToQt(text.Tail),
                                                  [this] { ImportItemChange(); }));
    }
  }
  UpdateImportTotal();
  Layout_Import_Selection->show();
  UpdateButtons();
  ApplyTabOrder();
}

void TForm_Main::ClearImportList() {
  FImportList->ClearItems();
  Layout_Import_Selection->hide();
  Label_ImportTotalSize->clear();
}

void TForm_Main::CalculateExportSizesAsync() {
  std::vector<TlxProfile> copies;
  copies.reserve(FExistingProfiles.size());
  for (const auto& profile : FExistingProfiles) copies.push_back(*profile);
  TlxSizePass::Start(std::move(copies), FInbox->Channel(),
                     [this](int index, std::int64_t total, std::int64_t resources) {
                       ApplyMeasuredSize(index, total, resources);
                     });
}

void TForm_Main::ApplyMeasuredSize(int index, std::int64_t totalBytes,
                                   std::int64_t resourcesBytes) {
  if (index >= 0 && static_cast<std::size_t>(index) < FExistingProfiles.size()) {
    TlxProfile& profile = *FExistingProfiles[static_cast<std::size_t>(index)];
    profile.SetResourcesSizeBytes(resourcesBytes);
    profile.SetTotalSizeBytes(totalBytes);
  }
  for (int i = 0; i < FExportList->Count(); ++i) RefreshExportRow(i);
  UpdateExportTotal();
  UpdateButtons();
}

std::int64_t TForm_Main::GetExportSize(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= FExistingProfiles.size()) return 0;
  return lx::GetExportSize(*FExistingProfiles[static_cast<std::size_t>(index)],
                           CheckBox_IncludeResources->IsChecked());
}

void TForm_Main::RefreshExportRow(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= FExistingProfiles.size() ||
      index >= FExportList->Count()) {
    return;
  }
  const TlxRowText text = ExportRow(*FExistingProfiles[static_cast<std::size_t>(index)],
                                    CheckBox_IncludeResources->IsChecked());
  FExportList->GetItem(index)->SetText(ToQt(text.Head), ToQt(text.Tail));
}

void TForm_Main::UpdateExportTotal() {
  std::int64_t sum = 0;
  for (int i = 0; i < FExportList->Count(); ++i) {
    const TFrame_ProfileItem* row = FExportList->GetItem(i);
    if (row->IsChecked()) sum = AddSize(sum, GetExportSize(row->DataIndex()));
  }
  Label_ExportTotalSize->setText(ToQt(TotalSelectedText(sum)));
}

void TForm_Main::UpdateImportTotal() {
  std::int64_t sum = 0;
  if (FImportManifest) {
    std::vector<std::int32_t> indices;
    for (int i = 0; i < FImportList->Count(); ++i) {
      const TFrame_ProfileItem* row = FImportList->GetItem(i);
      if (row->IsChecked()) indices.push_back(row->DataIndex());
    }
    sum = ImportRequiredBytes(*FImportManifest, indices);
  }
  Label_ImportTotalSize->setText(ToQt(TotalSelectedText(sum)));
}

void TForm_Main::UpdateSelectAllState(TlxCheckBox& box, TlxProfileItemList& list) {
  if (FUpdatingSelectAll) return;
  int checked = 0;
  int unchecked = 0;
  for (int i = 0; i < list.Count(); ++i) (list.GetItem(i)->IsChecked() ? checked : unchecked)++;
  WithFlag(FUpdatingSelectAll, [&] {
    if (unchecked == 0) {
      box.StateNoChange(cbChecked);
    } else if (checked == 0) {
      box.StateNoChange(cbUnchecked);
    } else {
      box.StateNoChange(cbGrayed);
    }
  });
}

void TForm_Main::ExportItemChange() {
  UpdateSelectAllState(*CheckBox_SelectAllExport, *FExportList);
  UpdateExportTotal();
  UpdateButtons();
}

void TForm_Main::ImportItemChange() {
  UpdateSelectAllState(*CheckBox_SelectAllImport, *FImportList);
  UpdateImportTotal();
  UpdateButtons();
}

void TForm_Main::SetAllRows(TlxCheckBox& box, TlxProfileItemList& list) {
  WithFlag(FUpdatingSelectAll, [&] {
    const bool checked = box.isChecked();
    box.SetIsGrayed(false);
    for (int i = 0; i < list.Count(); ++i) list.GetItem(i)->SetIsChecked(checked);
  });
}

void TForm_Main::SelectAllExportChange() {
  if (FUpdatingSelectAll) return;
  SetAllRows(*CheckBox_SelectAllExport, *FExportList);
  UpdateExportTotal();
  UpdateButtons();
}

void TForm_Main::SelectAllImportChange() {
  if (FUpdatingSelectAll) return;
  SetAllRows(*CheckBox_SelectAllImport, *FImportList);
  UpdateImportTotal();
  UpdateButtons();
}

void TForm_Main::IncludeResourcesChange() {
  for (int i = 0; i < FExportList->Count(); ++i) RefreshExportRow(i);
  UpdateExportTotal();
}

}  // namespace lx
