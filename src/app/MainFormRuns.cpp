// The export and import workflows of the window: the browse dialogs, the checks before a run
// (all decided by the transfer workflows) and starting the run.
#include "FileDialog.h"
#include "MainForm.h"
#include "ProfileItemFrame.h"
#include "QtText.h"
#include "kit/CheckBox.h"
#include "kit/ComboBox.h"
#include "kit/Edit.h"
#include "kit/Label.h"
#include "kit/StyledLayout.h"
#include "transfer/ExportChecks.h"
#include "transfer/ExportRun.h"
#include "transfer/ImportArchiveRead.h"
#include "transfer/ImportChecks.h"
#include "transfer/ImportRun.h"

namespace lx {

void TForm_Main::Button_BrowseExportClick() {
  TlxFileDialogRequest request;
  request.kind = TlxFileDialogRequest::Kind::Save;
  request.title = QStringLiteral("Save Profile Archive");
  request.filter = QStringLiteral("Lyrimo Profile Archive (*.lyprofile)|*.lyprofile");
  request.defaultExtension = QStringLiteral("lyprofile");
  request.initialName = QStringLiteral("Lyrimo Profiles");
  request.confirmOverwrite = true;
  const QString path = TlxFileDialog::Execute(this, request);
  if (!path.isEmpty()) Edit_ExportPath->SetText(path);
}

void TForm_Main::Button_DoExportClick() {
  if (TlxTransferCheck host = CheckExportHost(FEnvironment); !host.Passed()) {
    ShowRefusal(host);
    return;
  }
  if (Edit_ExportPath->Text().isEmpty()) {
    Button_BrowseExportClick();
    if (Edit_ExportPath->Text().isEmpty()) return;  // the user cancelled the dialog
  }

  // The run works on copies of the chosen profiles: nothing the window owns is shared with it.
  auto chosen = std::make_shared<std::vector<TlxProfile>>(FState.CheckedExportProfiles());
  auto request = std::make_shared<TlxExportRequest>();
  request->ArchivePath = FromQt(Edit_ExportPath->Text());
  request->IncludeResources = FState.IncludeResources();
  for (const TlxProfile& profile : *chosen) request->Profiles.push_back(&profile);

  const TlxTransferCheck check = CheckExportRequest(*request, FEnvironment);
  if (check.Refusal == TlxRefusal::NoArchivePath) return;
  if (!check.Passed()) {
    ShowRefusal(check);
    return;
  }
  StartRun(
      [chosen, request](const TlxArchiveProgress& onProgress, const std::atomic<bool>& cancel) {
        return RunExport(*request, onProgress, cancel);
      });
}

void TForm_Main::Button_BrowseImportClick() {
  TlxFileDialogRequest request;
  request.kind = TlxFileDialogRequest::Kind::Open;
  request.title = QStringLiteral("Select Profile Archive");
  request.filter =
      QStringLiteral("Lyrimo Profile Archive (*.lyprofile)|*.lyprofile|All Files (*.*)|*.*");
  const QString path = TlxFileDialog::Execute(this, request);
  if (path.isEmpty()) return;

  Edit_ImportPath->SetText(path);
  HidePageNotices();
  TlxImportArchive archive = ReadImportArchive(FromQt(path));
  if (!archive.Readable()) {
    // The rows of an earlier archive would stand for entries of a manifest that is gone: the
    // list is emptied, so nothing can be imported until a readable archive is chosen.
    ClearImportList();
    ShowResult(false, ToQt(archive.Problem));
    UpdateButtons();
    return;
  }
  const bool listsProfiles = archive.HasProfiles();
  FState.SetImportManifest(std::move(archive.Manifest));
  FillImportList();
  if (!listsProfiles) ShowResult(false, ToQt(archive.Problem));
}

void TForm_Main::Button_DoImportClick() {
  auto request = std::make_shared<TlxImportRequest>();
  request->ArchivePath = FromQt(Edit_ImportPath->Text());
  request->TargetVersion = FTargetVersions.VersionAt(ComboBox_TargetVersion->ItemIndex());
  request->SelectedIndices = FState.CheckedImportIndices();
  // The run keeps its own copy of the manifest.
  std::shared_ptr<TlxProfileManifest> manifest;
  if (const TlxProfileManifest* loaded = FState.ImportManifest()) {
    manifest = std::make_shared<TlxProfileManifest>(*loaded);
  }
  request->Manifest = manifest.get();

  const TlxTransferCheck check = CheckImport(*request, FEnvironment);
  if (!check.Passed()) {
    ShowRefusal(check);
    return;
  }
  StartRun(
      [manifest, request](const TlxArchiveProgress& onProgress, const std::atomic<bool>& cancel) {
        return RunImport(*request, onProgress, cancel);
      });
}

}  // namespace lx
