#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/ProfileManifest.h"
#include "profiles/ProfilesMgr.h"
#include "transfer/RowTexts.h"

namespace lx::appstate {

// The window's pages, in the order of its page control.
enum class Page { Export = 0, Import = 1, Progress = 2 };

// The two lists a page holds; the finished and progress pages belong to no list.
enum class List { Export, Import };

// What a Select All box shows for its list.
enum class SelectAll { Checked, Unchecked, Mixed };

// What the window shows, kept apart from its widgets: the local profiles and the loaded archive,
// which rows are ticked, what is still being measured, whether a run is going, and from that
// which buttons may be pressed and what the totals say. The window feeds it the user's clicks,
// the size pass's steps and the runs' starts and ends, and draws what it says; nothing here
// needs Qt, so every rule can be tried in a table.
class WindowState {
 public:
  // The local profiles: every row ticked, none measured yet.
  void SetExportProfiles(TlxProfileList profiles);
  // One step of the size pass; a row that no longer exists is ignored.
  void ApplyMeasuredSize(int row, std::int64_t totalBytes, std::int64_t resourcesBytes);
  void SetIncludeResources(bool include);
  bool IncludeResources() const { return includeResources_; }

  // The profiles of a chosen archive, every row ticked; null for none (an unreadable archive).
  void SetImportManifest(std::unique_ptr<TlxProfileManifest> manifest);
  const TlxProfileManifest* ImportManifest() const { return importManifest_.get(); }

  void SetChecked(List list, int row, bool checked);
  // Select All: every row of the list takes the box's new state.
  void SetAllChecked(List list, bool checked);
  bool IsChecked(List list, int row) const;
  int RowCount(List list) const;
  SelectAll SelectAllState(List list) const;

  void SetBusy(bool busy);
  bool Busy() const { return busy_; }
  void SetPage(Page page) { page_ = page; }
  Page CurrentPage() const { return page_; }

  // The buttons: Export needs a ticked row and every ticked row measured; neither runs twice.
  bool ExportEnabled() const;
  bool ImportEnabled() const;
  bool TabsEnabled() const { return !busy_; }

  // The texts under the lists and of the export rows.
  std::string ExportTotalText() const;
  std::string ImportTotalText() const;
  TlxRowText ExportRow(int row) const;
  TlxRowText ImportRow(int row) const;

  // What a run is given: the ticked local profiles (copies), the ticked archive entries.
  std::vector<TlxProfile> CheckedExportProfiles() const;
  std::vector<std::int32_t> CheckedImportIndices() const;

  const TlxProfileList& ExportProfiles() const { return exportProfiles_; }

 private:
  std::vector<bool>& Ticks(List list) { return list == List::Export ? exportTicks_ : importTicks_; }
  const std::vector<bool>& Ticks(List list) const {
    return list == List::Export ? exportTicks_ : importTicks_;
  }
  // The one guard for a row number that comes from outside.
  bool HasRow(List list, int row) const;

  TlxProfileList exportProfiles_;
  std::vector<bool> exportTicks_;
  std::unique_ptr<TlxProfileManifest> importManifest_;
  std::vector<bool> importTicks_;
  bool includeResources_ = true;
  // No step of the size pass has come yet: the total says "Calculating...".
  bool awaitingFirstSize_ = false;
  bool busy_ = false;
  Page page_ = Page::Export;
};

}  // namespace lx::appstate
