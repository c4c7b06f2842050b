#pragma once

#include <QColor>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "appstate/WindowState.h"
#include "archive/ProfileManifest.h"
#include "kit/Form.h"
#include "kit/ScrollList.h"
#include "profiles/ProfilesMgr.h"
#include "transfer/RunOutcome.h"
#include "transfer/TargetVersions.h"
#include "transfer/TransferCheck.h"
#include "transfer/TransferEnvironment.h"

class QVBoxLayout;
class QWidget;

namespace lx {

class TFrame_ProfileItem;
class TlxButton;
class TlxCheckBox;
class TlxComboBox;
class TlxEdit;
class TlxGlyph;
class TlxImageCollection;
class TlxLabel;
class TlxProgressBar;
class TlxRunWorker;
class TlxScrollBox;
class TlxSpeedButton;
class TlxStyledLayout;
class TlxTabControl;
class TlxUiInbox;

enum TlxMode { modeExport = 0, modeImport = 1 };

using TlxProfileItemList = TlxScrollList<TFrame_ProfileItem>;

// The program's one window: an export page that lists every local profile with its size, an
// import page that lists the profiles of an archive, and a progress page for the run between.
// Every check, decision and text of a run comes from the transfer workflows; the window only
// shows them.
class TForm_Main : public TlxForm {
  Q_OBJECT
 public:
  explicit TForm_Main(QWidget* owner = nullptr);
  // Tests give the checks a computer of their own.
  TForm_Main(QWidget* owner, TlxTransferEnvironment environment);
  ~TForm_Main() override;

  static constexpr int kClientWidth = 500;
  static constexpr int kClientHeight = 452;
  static constexpr int kMinWidth = 400;
  static constexpr int kMinHeight = 450;
  static const char* const kDesignCaption;

  // Window-level operations.
  void SetMode(TlxMode value);
  void SetBusy(bool busy);
  void ShowResult(bool success, const QString& text);
  void UpdateButtons();
  bool IsHostRunning() const;
  // The busy state: the progress layout is not hidden (whether or not page 2 is in view).
  bool IsBusy() const;

  // The profile lists.
  void FillExportList();
  void FillImportList();
  std::int64_t GetExportSize(int index) const;

  // Handlers, as the controls call them.
  void Button_TabSelect(QObject* sender);
  void Button_BrowseExportClick();
  void Button_DoExportClick();
  void Button_BrowseImportClick();
  void Button_DoImportClick();
  void Button_CancelClick();
  void Button_ResultBackClick();
  void FormCloseQuery(QObject* sender, bool& canClose);
  // The completion step of a run: the finished page with the outcome. The screenshots also give
  // it outcomes made by hand.
  void OnRunCompleted(const TlxRunOutcome& outcome);

  // What the window holds, for tests and the screenshots.
  const TlxProfileList& ExistingProfiles() const { return FState.ExportProfiles(); }
  const TlxProfileManifest* ImportManifest() const { return FState.ImportManifest(); }
  // What the window shows, apart from its widgets.
  const appstate::WindowState& State() const { return FState; }
  const std::vector<std::string>& InstalledVersions() const { return FInstalledVersions; }
  bool CancelRequested() const { return FCancel.load(); }
  bool WorkerRunning() const { return FWorkerThread != nullptr; }
  TlxProfileItemList& ExportList() const { return *FExportList; }
  TlxProfileItemList& ImportList() const { return *FImportList; }
  // The message of a failed profile discovery at start-up, "" when it found every profile.
  const std::string& DiscoveryError() const { return FDiscoveryError; }

  // The colour of the result text for each way a run ends: legible on the dark background.
  static QColor ResultColor(TlxRunEnd end);
  // How the last result is shown: the icon's name in the message icons and the text's look.
  QString ResultIconName() const;
  TlxRunEnd ResultEnd() const { return FResultEnd; }

 protected:
  void DoBeforeFirstShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The controls as designed: texts, docking, sizes, styles.
  void BuildDesign();
  QWidget* BuildExportPage();
  QWidget* BuildImportPage();
  QWidget* BuildProgressPage();
  void ConnectHandlers();
  void ConnectKeys();
  // The rows come and go: the order is set again after each fill.
  void ApplyTabOrder();
  void SwitchPage();
  // Shows the page and puts the focus on its tab (the page just hidden may have had it), from
  // where Tab leads into the page. Not while a run owns the window.
  void GoToMode(TlxMode mode);
  // Up, Down, PageUp, PageDown, Home and End scroll the finished page's summary; false for
  // any other key.
  bool ScrollSummary(int key);
  void SelectTab(TlxMode mode);

  void LoadInstalledVersions();
  void LoadExistingProfiles();
  void CalculateExportSizesAsync();
  void ApplyMeasuredSize(int index, std::int64_t totalBytes, std::int64_t resourcesBytes);

  // A click on a row or on a list's Select All box; the state decides, the lists follow it.
  void RowChange(appstate::List list, int row);
  void SelectAllChange(appstate::List list);
  void IncludeResourcesChange();
  // The list's rows, Select All box and total as the state says.
  void RenderSelection(appstate::List list);
  void RefreshExportRows();
  void ShowPage(appstate::Page page);
  // The page a tab button stands for.
  TlxMode ModeOf(const TlxSpeedButton* tab) const;
  void ClearImportList();

  // A refused check, shown as the workflows say: a dialog or the result text.
  void ShowRefusal(const TlxTransferCheck& check);
  // A text for the page in view; the result area belongs to the progress page.
  void ShowPageNotice(const QString& text);
  void HidePageNotices();

  // Runs `body` on a worker; its outcome becomes the completion step.
  void StartRun(
      std::function<TlxRunOutcome(const TlxArchiveProgress&, const std::atomic<bool>&)> body);
  void SetResultLook(TlxRunEnd end);
  void WorkerTerminated(std::uint64_t workerId);

  // Controls, named by kind and role; each carries its member name as its object name, by which
  // the tests find it.
  TlxStyledLayout* Layout_Header = nullptr;
  TlxLabel* Label_Title = nullptr;
  TlxLabel* Label_Description = nullptr;
  TlxStyledLayout* Panel_TabButtons = nullptr;
  TlxSpeedButton* Button_Export = nullptr;
  TlxSpeedButton* Button_Import = nullptr;
  TlxStyledLayout* Layout_Content = nullptr;
  TlxTabControl* TabControl_Main = nullptr;
  QWidget* TabItem_Export = nullptr;
  QWidget* TabItem_Import = nullptr;
  QWidget* TabItem_Progress = nullptr;

  TlxStyledLayout* Layout_Export = nullptr;
  TlxStyledLayout* Layout_Export_Selection = nullptr;
  TlxLabel* Label_ProfilesHeader = nullptr;
  TlxCheckBox* CheckBox_SelectAllExport = nullptr;
  TlxStyledLayout* Layout_Export_Selection_Scroll = nullptr;
  TlxLabel* Label_ExportNotice = nullptr;
  TlxLabel* Label_ExportTotalSize = nullptr;
  TlxCheckBox* CheckBox_IncludeResources = nullptr;
  TlxStyledLayout* Layout_ExportDest = nullptr;
  TlxLabel* Label_Destination = nullptr;
  TlxEdit* Edit_ExportPath = nullptr;
  TlxButton* Button_BrowseExport = nullptr;
  TlxButton* Button_DoExport = nullptr;

  TlxStyledLayout* Layout_Import = nullptr;
  TlxStyledLayout* Layout_ImportSource = nullptr;
  TlxLabel* Label_Source = nullptr;
  TlxEdit* Edit_ImportPath = nullptr;
  TlxButton* Button_BrowseImport = nullptr;
  TlxStyledLayout* Layout_Import_Selection = nullptr;
  TlxLabel* Label_ImportProfiles = nullptr;
  TlxCheckBox* CheckBox_SelectAllImport = nullptr;
  TlxStyledLayout* Layout_Import_Selection_Scroll = nullptr;
  TlxLabel* Label_ImportNotice = nullptr;
  TlxLabel* Label_ImportTotalSize = nullptr;
  TlxLabel* Label_ImportTarget = nullptr;
  TlxComboBox* ComboBox_TargetVersion = nullptr;
  TlxButton* Button_DoImport = nullptr;

  TlxStyledLayout* Layout_Progress = nullptr;
  TlxLabel* Label_Status = nullptr;
  TlxProgressBar* ProgressBar_Main = nullptr;
  TlxButton* Button_Cancel = nullptr;
  TlxStyledLayout* Layout_StatusResult = nullptr;
  // The icon and the summary, which scrolls when it is longer than the page (an import of many
  // profiles); the way back stays below it.
  TlxScrollBox* ScrollBox_Result = nullptr;
  TlxGlyph* Image_Result = nullptr;
  TlxLabel* Label_Result = nullptr;
  TlxButton* Button_ResultBack = nullptr;

  TlxMode FMode = modeExport;
  // The page the last run started from: the finished page leads back to it.
  TlxMode FRunMode = modeExport;
  TlxRunEnd FResultEnd = TlxRunEnd::Succeeded;
  TlxImageCollection* FResultIcons = nullptr;
  appstate::WindowState FState;
  std::vector<std::string> FInstalledVersions;
  TlxTargetVersions FTargetVersions;
  std::atomic<bool> FCancel{false};
  std::unique_ptr<TlxRunWorker> FWorkerThread;
  // A worker whose completion step has run; released when its termination notice arrives.
  std::unique_ptr<TlxRunWorker> FFinishedWorker;
  TlxProfileItemList* FExportList = nullptr;
  TlxProfileItemList* FImportList = nullptr;
  // Set while the lists are drawn from the state: their change notices are not the user's.
  bool FRenderingSelection = false;

  TlxTransferEnvironment FEnvironment;
  std::string FDiscoveryError;
  std::unique_ptr<TlxUiInbox> FInbox;
};

}  // namespace lx
