// The two profile lists: filling them, drawing their rows, Select All boxes and totals from the
// window's state, and the size pass that measures the local profiles.
#include "MainForm.h"
#include "ProfileItemFrame.h"
#include "QtText.h"
#include "SizePass.h"
#include "UiInbox.h"
#include "kit/CheckBox.h"
#include "kit/Label.h"
#include "kit/StyledLayout.h"
#include "transfer/TransferSizes.h"

namespace lx {

using appstate::List;

namespace {

// Runs `body` with `flag` set, clearing it again however `body` ends.
template <class Body>
void WithFlag(bool& flag, Body&& body) {
  // The destructor clears the flag on a normal return and on an exception alike. It sets false,
  // not the earlier value, so a nested call with the same flag would clear it for the rest of the
  // outer body.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{flag};
  flag = true;
  body();
}

TlxCheckBoxState BoxState(appstate::SelectAll state) {
  switch (state) {
    case appstate::SelectAll::Checked:
      return cbChecked;
    case appstate::SelectAll::Unchecked:
      return cbUnchecked;
    case appstate::SelectAll::Mixed:
      break;
  }
  return cbGrayed;
}

}  // namespace

void TForm_Main::FillExportList() {
  FExportList->ClearItems();
  {
    TlxUpdateLock lock(*FExportList);
    for (int row = 0; row < FState.RowCount(List::Export); ++row) {
      const TlxRowText text = FState.ExportRow(row);
      // The row number is the profile's index in the state and the callback keeps it by value, so
      // rows and profiles must stay in the same order.
      FExportList->AddItem(new TFrame_ProfileItem(this, row, ToQt(text.Head), ToQt(text.Tail),
                                                  [this, row] { RowChange(List::Export, row); }));
    }
  }
  Layout_Export_Selection->show();
  RenderSelection(List::Export);
  // Comes after the rows exist, because the measured sizes are drawn into them.
  CalculateExportSizesAsync();
  UpdateButtons();
}

void TForm_Main::FillImportList() {
  FImportList->ClearItems();
  if (!FState.ImportManifest()) return;
  {
    TlxUpdateLock lock(*FImportList);
    for (int row = 0; row < FState.RowCount(List::Import); ++row) {
      const TlxRowText text = FState.ImportRow(row);
      FImportList->AddItem(new TFrame_ProfileItem(this, row, ToQt(text.Head), ToQt(text.Tail),
                                                  [this, row] { RowChange(List::Import, row); }));
    }
  }
  Layout_Import_Selection->show();
  RenderSelection(List::Import);
  UpdateButtons();
  // The new rows' check boxes have to be linked into the Tab chain, between Browse and Select All.
  ApplyTabOrder();
}

void TForm_Main::ClearImportList() {
  FState.SetImportManifest(nullptr);
  FImportList->ClearItems();
  Layout_Import_Selection->hide();
  Label_ImportTotalSize->clear();
}

void TForm_Main::CalculateExportSizesAsync() {
  std::vector<TlxProfile> copies;
  copies.reserve(FState.ExportProfiles().size());
  // The pass works on its own copies and holds no pointers into the state's list. A copy's
  // position is the index that comes back with its size.
  for (const auto& profile : FState.ExportProfiles()) copies.push_back(*profile);
  // The callback changes FState and widgets, so it has to run on the window's thread; the pass is
  // given the inbox's channel for its results.
  TlxSizePass::Start(std::move(copies), FInbox->Channel(),
                     [this](int index, std::int64_t total, std::int64_t resources) {
                       ApplyMeasuredSize(index, total, resources);
                     });
}

void TForm_Main::ApplyMeasuredSize(int index, std::int64_t totalBytes,
                                   std::int64_t resourcesBytes) {
  FState.ApplyMeasuredSize(index, totalBytes, resourcesBytes);
  RefreshExportRows();
  RenderSelection(List::Export);
  UpdateButtons();
}

std::int64_t TForm_Main::GetExportSize(int index) const {
  const TlxProfileList& profiles = FState.ExportProfiles();
  // An index outside the list gives 0: with 3 profiles, -1 and 3 do, while 2 is the last valid
  // one.
  if (index < 0 || static_cast<std::size_t>(index) >= profiles.size()) return 0;
  // The lx:: is needed: the unqualified name would find this member, which hides the free
  // function.
  return lx::GetExportSize(*profiles[static_cast<std::size_t>(index)], FState.IncludeResources());
}

void TForm_Main::RefreshExportRows() {
  for (int row = 0; row < FExportList->Count(); ++row) {
    const TlxRowText text = FState.ExportRow(row);
    FExportList->GetItem(row)->SetText(ToQt(text.Head), ToQt(text.Tail));
  }
}

void TForm_Main::RenderSelection(List list) {
  TlxProfileItemList& rows = list == List::Export ? *FExportList : *FImportList;
  TlxCheckBox& selectAll =
      list == List::Export ? *CheckBox_SelectAllExport : *CheckBox_SelectAllImport;
  // The rows and the box are set as the state says; their change notices are not clicks.
  WithFlag(FRenderingSelection, [&] {
    // Setting a row's box can call RowChange. The flag makes that return at once, where it would
    // otherwise write to the state and draw again from within this loop.
    selectAll.StateNoChange(BoxState(FState.SelectAllState(list)));
    for (int row = 0; row < rows.Count(); ++row) {
      rows.GetItem(row)->SetIsChecked(FState.IsChecked(list, row));
    }
  });
  if (list == List::Export) {
    Label_ExportTotalSize->setText(ToQt(FState.ExportTotalText()));
  } else {
    Label_ImportTotalSize->setText(ToQt(FState.ImportTotalText()));
  }
}

void TForm_Main::RowChange(List list, int row) {
  if (FRenderingSelection) return;
  TlxProfileItemList& rows = list == List::Export ? *FExportList : *FImportList;
  // The state takes the new check from the row first; RenderSelection then reads it back for the
  // Select All box and the total.
  if (row < rows.Count()) FState.SetChecked(list, row, rows.GetItem(row)->IsChecked());
  RenderSelection(list);
  UpdateButtons();
}

void TForm_Main::SelectAllChange(List list) {
  if (FRenderingSelection) return;
  TlxCheckBox& box = list == List::Export ? *CheckBox_SelectAllExport : *CheckBox_SelectAllImport;
  FState.SetAllChecked(list, box.isChecked());
  RenderSelection(list);
  UpdateButtons();
}

void TForm_Main::IncludeResourcesChange() {
  // The choice changes the size texts, not the measurements, so rows and total are drawn again and
  // no new size pass starts.
  FState.SetIncludeResources(CheckBox_IncludeResources->IsChecked());
  RefreshExportRows();
  RenderSelection(List::Export);
}

}  // namespace lx
