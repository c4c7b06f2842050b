#include "MainForm.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include "AppVersionInfo.h"
#include "ProfileItemFrame.h"
#include "QtText.h"
#include "RunWorker.h"
#include "UiInbox.h"
#include "kit/Button.h"
#include "kit/CheckBox.h"
#include "kit/ComboBox.h"
#include "kit/Glyph.h"
#include "kit/InterfaceColor.h"
#include "kit/Label.h"
#include "kit/MessageManager.h"
#include "kit/ProgressBar.h"
#include "kit/SpeedButton.h"
#include "kit/StyledLayout.h"
#include "kit/TabControl.h"
#include "transfer/RunSummary.h"

namespace lx {

const char* const TForm_Main::kDesignCaption = "Lyrimo Profile Transfer";

TForm_Main::TForm_Main(QWidget* owner) : TForm_Main(owner, TlxTransferEnvironment::System()) {}

TForm_Main::TForm_Main(QWidget* owner, TlxTransferEnvironment environment)
    : TlxForm(owner), FEnvironment(std::move(environment)), FInbox(std::make_unique<TlxUiInbox>()) {
  TlxForm::SetMainForm(this);
  BuildDesign();
  SetInterfaceColor(true);

  FExportList = new TlxProfileItemList(Layout_Export_Selection_Scroll);
  FExportList->setObjectName(QStringLiteral("FExportList"));
  FExportList->SetStyleLookup(QStringLiteral("lx.window.bk2.style"));
  Layout_Export_Selection_Scroll->layout()->addWidget(FExportList);
  FImportList = new TlxProfileItemList(Layout_Import_Selection_Scroll);
  FImportList->setObjectName(QStringLiteral("FImportList"));
  FImportList->SetStyleLookup(QStringLiteral("lx.window.bk2.style"));
  Layout_Import_Selection_Scroll->layout()->addWidget(FImportList);

  ConnectHandlers();

  Layout_Progress->hide();
  Layout_StatusResult->hide();
  Layout_Export_Selection->hide();
  Layout_Import_Selection->hide();

  FState.SetIncludeResources(CheckBox_IncludeResources->IsChecked());
  LoadInstalledVersions();
  LoadExistingProfiles();
  ConnectKeys();
  SetMode(modeExport);
  UpdateButtons();
  TlxMessageManager::Default().SendMessage(TlxInterfaceColorChangedMessage{});
  setWindowTitle(QString::fromLatin1(kDesignCaption) + QLatin1Char(' ') +
                 ToQt(AppVersionInfo().ProductBuild));

  // The discovery's failure is shown (by SetMode) once the window can be seen, and the window
  // stays usable.
}

TForm_Main::~TForm_Main() {
  // A run still going (the window destroyed without being closed) is stopped as a close would.
  if (FWorkerThread) {
    bool canClose = true;
    FormCloseQuery(this, canClose);
  }
  // The inbox goes first: a size pass still measuring then drops its steps and stops.
  FInbox.reset();
  FFinishedWorker.reset();
}

void TForm_Main::DoBeforeFirstShow() {
  // Centred on the screen it opens on, the first time only.
  if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    move(available.center() - QPoint(width() / 2, height() / 2));
  }
}

void TForm_Main::ConnectHandlers() {
  OnCloseQuery = [this](QObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
  connect(CheckBox_IncludeResources, &TlxCheckBox::OnChange, this,
          &TForm_Main::IncludeResourcesChange);
  connect(CheckBox_SelectAllExport, &TlxCheckBox::OnChange, this,
          [this] { SelectAllChange(appstate::List::Export); });
  connect(CheckBox_SelectAllImport, &TlxCheckBox::OnChange, this,
          [this] { SelectAllChange(appstate::List::Import); });
  for (TlxSpeedButton* tab : {Button_Export, Button_Import}) {
    connect(tab, &TlxSpeedButton::OnSelect, this, [this, tab] { Button_TabSelect(tab); });
  }
  connect(Button_BrowseExport, &TlxButton::clicked, this, &TForm_Main::Button_BrowseExportClick);
  connect(Button_DoExport, &TlxButton::clicked, this, &TForm_Main::Button_DoExportClick);
  connect(Button_BrowseImport, &TlxButton::clicked, this, &TForm_Main::Button_BrowseImportClick);
  connect(Button_DoImport, &TlxButton::clicked, this, &TForm_Main::Button_DoImportClick);
  connect(Button_Cancel, &TlxButton::clicked, this, &TForm_Main::Button_CancelClick);
  connect(Button_ResultBack, &TlxButton::clicked, this, &TForm_Main::Button_ResultBackClick);
}

void TForm_Main::LoadInstalledVersions() {
  FTargetVersions = TargetVersionsOf(FEnvironment.InstalledVersions());
  FInstalledVersions.clear();
  QStringList names;
  for (std::size_t i = 0; i < FTargetVersions.Versions.size(); ++i) {
    FInstalledVersions.push_back(std::to_string(FTargetVersions.Versions[i]));
    names << ToQt(FTargetVersions.Names[i]);
  }
  ComboBox_TargetVersion->Clear();
  ComboBox_TargetVersion->SetItems(names);
  ComboBox_TargetVersion->ItemIndexNoChange(FTargetVersions.DefaultIndex);
}

void TForm_Main::LoadExistingProfiles() {
  try {
    FState.SetExportProfiles(FEnvironment.LocalProfiles());
  } catch (const std::exception& e) {
    // One unreadable descriptor must not keep the user from importing: the export list stays
    // empty and the reason is shown.
    FState.SetExportProfiles({});
    FDiscoveryError = std::string("Could not list the local profiles: ") + e.what();
  }
  FillExportList();
}

void TForm_Main::SetMode(TlxMode value) {
  FMode = value;
  ShowPage(value == modeImport ? appstate::Page::Import : appstate::Page::Export);
  Layout_StatusResult->hide();
  HidePageNotices();
  Label_Description->setText(
      value == modeExport
          ? QStringLiteral("Export Lyrimo profiles into an archive file for transfer to another "
                           "computer.")
          : QStringLiteral("Import profiles from an .lyprofile archive file."));
}

void TForm_Main::Button_TabSelect(QObject* sender) {
  if (auto* button = qobject_cast<TlxSpeedButton*>(sender)) {
    SetMode(ModeOf(button));
  }
}

TlxMode TForm_Main::ModeOf(const TlxSpeedButton* tab) const {
  return tab == Button_Import ? modeImport : modeExport;
}

bool TForm_Main::IsBusy() const {
  return FState.Busy();
}

void TForm_Main::ShowPage(appstate::Page page) {
  FState.SetPage(page);
  TabControl_Main->SetTabIndex(static_cast<int>(page));
}

void TForm_Main::UpdateButtons() {
  Button_DoExport->setEnabled(FState.ExportEnabled());
  Button_DoImport->setEnabled(FState.ImportEnabled());
  Button_Export->setEnabled(FState.TabsEnabled());
  Button_Import->setEnabled(FState.TabsEnabled());
}

void TForm_Main::SetBusy(bool busy) {
  FState.SetBusy(busy);
  Layout_Progress->setVisible(busy);
  Panel_TabButtons->setEnabled(!busy);
  if (busy) {
    ProgressBar_Main->SetValue(0);
    Label_Status->setText(QStringLiteral("Starting..."));
    Layout_StatusResult->hide();
    HidePageNotices();
    ShowPage(appstate::Page::Progress);
  } else {
    // The worker's object lives on until its termination notice, which follows this step.
    if (FWorkerThread) FFinishedWorker = std::move(FWorkerThread);
    UpdateButtons();
  }
}

void TForm_Main::ShowResult(bool success, const QString& text) {
  SetResultLook(success ? TlxRunEnd::Succeeded : TlxRunEnd::Failed);
  Layout_StatusResult->show();
  Label_Result->setText(text);
  // The result area belongs to the progress page; a refusal made while a mode page is in view
  // is shown on that page, where the user is looking.
  if (FState.CurrentPage() != appstate::Page::Progress) ShowPageNotice(text);
}

void TForm_Main::ShowPageNotice(const QString& text) {
  TlxLabel* notice =
      FState.CurrentPage() == appstate::Page::Import ? Label_ImportNotice : Label_ExportNotice;
  notice->setText(text);
  notice->show();
}

void TForm_Main::HidePageNotices() {
  Label_ExportNotice->hide();
  Label_ImportNotice->hide();
  // A failed discovery holds for the window's life: the export page keeps saying why its list
  // is empty.
  if (!FDiscoveryError.empty()) {
    Label_ExportNotice->setText(ToQt(FDiscoveryError));
    Label_ExportNotice->show();
  }
}

bool TForm_Main::IsHostRunning() const {
  return FEnvironment.HostRunning();
}

void TForm_Main::ShowRefusal(const TlxTransferCheck& check) {
  switch (check.Notice) {
    case TlxNotice::WarningDialog:
      lxMessageDlg(check.Text, mtWarning, {mbOK}, 0, mrOk);
      break;
    case TlxNotice::ErrorDialog:
      lxMessageDlg(check.Text, mtError, {mbOK}, 0, mrOk);
      break;
    case TlxNotice::ResultText:
      ShowResult(false, ToQt(check.Text));
      break;
    case TlxNotice::None:
      break;
  }
}

void TForm_Main::StartRun(
    std::function<TlxRunOutcome(const TlxArchiveProgress&, const std::atomic<bool>&)> body) {
  FCancel = false;
  FRunMode = FMode;
  Button_ResultBack->hide();
  SetBusy(true);
  UpdateButtons();
  auto worker = std::make_unique<TlxRunWorker>();
  const std::uint64_t workerId = worker->Id();
  TlxRunWorker& started = *worker;
  FWorkerThread = std::move(worker);
  // The worker reaches the window only through the inbox, and the window outlives it: a close
  // waits for the run to stop. The termination notice is its last step.
  started.Start([this, inbox = FInbox->Channel(), body = std::move(body), workerId] {
    const TlxArchiveProgress onArchiveProgress = [this, &inbox](const std::string& status,
                                                                std::int32_t percent) {
      inbox->Post([this, text = ToQt(status), percent] {
        ProgressBar_Main->SetValue(percent);
        Label_Status->setText(text);
      });
    };
    TlxRunOutcome outcome = body(onArchiveProgress, FCancel);
    inbox->Post([this, outcome = std::move(outcome)] { OnRunCompleted(outcome); });
    inbox->Post([this, workerId] { WorkerTerminated(workerId); });
  });
}

void TForm_Main::OnRunCompleted(const TlxRunOutcome& outcome) {
  SetBusy(false);
  ShowResult(outcome.End == TlxRunEnd::Succeeded, ToQt(RunReport(outcome)));
  SetResultLook(outcome.End);
  Button_ResultBack->setText(FRunMode == modeImport ? QStringLiteral("Back to Import Profiles")
                                                    : QStringLiteral("Back to Export Profiles"));
  Button_ResultBack->show();
  Button_ResultBack->setFocus(Qt::OtherFocusReason);
  // Read out when it appears: the user may not be looking at the screen.
  QAccessibleEvent announce(Label_Result, QAccessible::Alert);
  QAccessible::updateAccessibility(&announce);
}

QColor TForm_Main::ResultColor(TlxRunEnd end) {
  switch (end) {
    case TlxRunEnd::Succeeded:
      return QColor(0x7B, 0xD8, 0x8F);  // green
    case TlxRunEnd::Cancelled:
      return QColor(0xF2, 0xC4, 0x6D);  // amber
    case TlxRunEnd::Failed:
      break;
  }
  return QColor(0xFF, 0x9B, 0x8F);  // red
}

QString TForm_Main::ResultIconName() const {
  switch (FResultEnd) {
    case TlxRunEnd::Succeeded:
      return QStringLiteral("information");
    case TlxRunEnd::Cancelled:
      return QStringLiteral("warning");
    case TlxRunEnd::Failed:
      break;
  }
  return QStringLiteral("error");
}

void TForm_Main::SetResultLook(TlxRunEnd end) {
  FResultEnd = end;
  Image_Result->PictureHelper().SetImageName(ResultIconName());
  // The picture alone tells how the run ended; screen readers get it in words.
  Image_Result->setAccessibleName(end == TlxRunEnd::Succeeded   ? QStringLiteral("Succeeded")
                                  : end == TlxRunEnd::Cancelled ? QStringLiteral("Cancelled")
                                                                : QStringLiteral("Failed"));
  Image_Result->update();
  Label_Result->SetTextColor(ResultColor(end));
}

void TForm_Main::Button_ResultBackClick() {
  if (IsBusy()) return;
  SetMode(FRunMode);
  TlxSpeedButton* tab = FRunMode == modeImport ? Button_Import : Button_Export;
  tab->SetIsSelected(true);
  // The button goes out of view with its page; the focus goes where Tab leads into the page.
  tab->setFocus(Qt::OtherFocusReason);
}

void TForm_Main::WorkerTerminated(std::uint64_t workerId) {
  // Joining here is immediate: the notice is the worker's last step.
  if (FWorkerThread && FWorkerThread->Id() == workerId) {
    FWorkerThread.reset();
  } else if (FFinishedWorker && FFinishedWorker->Id() == workerId) {
    FFinishedWorker.reset();
  }
}

void TForm_Main::Button_CancelClick() {
  FCancel = true;
  Label_Status->setText(QStringLiteral("Cancelling..."));
}

void TForm_Main::FormCloseQuery(QObject* /*sender*/, bool& canClose) {
  if (FWorkerThread) {
    FCancel = true;
    std::unique_ptr<TlxRunWorker> worker = std::move(FWorkerThread);
    // The user sees at once that the close was heard, and the window keeps painting while the
    // engine reaches its next check point. The worker's steps keep running while we wait, so a
    // worker that waits on the UI thread could still finish. Input is held back: nothing may
    // start while the window closes.
    Label_Status->setText(QStringLiteral("Cancelling..."));
    Label_Status->repaint();
    while (!worker->Finished()) {
      FInbox->Drain();
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      FInbox->WaitForStep(std::chrono::milliseconds(20));
    }
    worker.reset();
    FInbox->Drain();
  }
  canClose = true;
}

}  // namespace lx
