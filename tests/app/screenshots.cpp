// Drives the real window on a sandbox copy of the sample host and saves its pages and the space
// check's error dialog as PNG files, so that a person can look at the window without running it.
// Usage: app_screenshots [output-folder]   (offscreen; the sample host must have been written)
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

#include "AppTestSupport.h"
#include "Screenshots.h"
#include "app/FileDialog.h"
#include "app/MainForm.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/MessageDlgForm.h"
#include "kit/MessageDlgQt.h"
#include "kit/ProgressBar.h"
#include "kit/SpeedButton.h"
#include "kit/StyledLayout.h"

using namespace lx;
using namespace lx::test;

namespace {

QString g_out;  // where the pictures go

// Lets the window work until `done` holds; false (and a message) when it does not in time.
bool WaitFor(const std::function<bool()>& done, const char* what) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 120000) {
      std::fprintf(stderr, "app_screenshots: timed out waiting for %s\n", what);
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

bool EverySizeShown(const TForm_Main& form) {
  for (const auto& profile : form.ExistingProfiles()) {
    if (profile->TotalSizeBytes() < 0) return false;
  }
  return true;
}

bool RunFinished(const TForm_Main& form) {
  return !form.IsBusy() && !form.WorkerRunning() &&
         !Control<TlxStyledLayout>(form, "Layout_StatusResult").isHidden();
}

// The export page with every size measured and a destination chosen, the finished page after a
// real export into it, the import page with that archive loaded, both pages at the window's
// minimum size, and the progress page.
bool ShootPages(const Sandbox& sandbox) {
  // A destination as deep as users choose them, to show how the window copes with long paths.
  const std::string folder = sandbox / "Transfers/2026-12-20 Christmas service and youth evening";
  MakeFolder(folder);
  const QString archive = QString::fromStdString(folder + "/Lyrimo Profiles.lyprofile");
  TForm_Main form;
  form.show();
  bool ok = QTest::qWaitForWindowExposed(&form);
  ok = ok && WaitFor([&] { return EverySizeShown(form); }, "the sizes");
  TlxFileDialog::SetNextFileName(archive);
  form.Button_BrowseExportClick();
  ok = ok && SaveScreenshot(form, g_out, QStringLiteral("app-export"));

  form.Button_DoExportClick();
  ok = ok && WaitFor([&] { return RunFinished(form); }, "the export");
  ok = ok && SaveScreenshot(form, g_out, QStringLiteral("app-finished"));

  QTest::mouseClick(&Control<TlxSpeedButton>(form, "Button_Import"), Qt::LeftButton);
  TlxFileDialog::SetNextFileName(archive);
  form.Button_BrowseImportClick();
  ok = ok && form.ImportManifest() != nullptr;
  ok = ok && SaveScreenshot(form, g_out, QStringLiteral("app-import"));

  form.Button_DoImportClick();
  ok = ok && WaitFor([&] { return RunFinished(form); }, "the import");
  ok = ok && SaveScreenshot(form, g_out, QStringLiteral("app-finished-import"));

  // An import cancelled in its third profile, after two were installed (its outcome as the
  // engine gives it, made by hand: a real cancel cannot be timed to land there).
  TlxRunOutcome cancelled;
  cancelled.Kind = TlxRunKind::Import;
  cancelled.End = TlxRunEnd::Cancelled;
  cancelled.Text = "Import cancelled.";
  const std::string docs = sandbox / "Public Documents/Corvanta/Lyrimo/";
  cancelled.Imported = {{"Classic", docs + "Classic_1", ""}, {"Main", docs + "Main_1", ""}};
  cancelled.Interrupted = "Main.Backup";
  form.OnRunCompleted(cancelled);
  ok = ok && SaveScreenshot(form, g_out, QStringLiteral("app-finished-cancelled"));
  QTest::keyClick(&Control<TlxButton>(form, "Button_ResultBack"), Qt::Key_Escape);

  // Both pages at the smallest size the window allows.
  const QSize designed = form.size();
  form.resize(TForm_Main::kMinWidth, TForm_Main::kMinHeight);
  ok = ok && SaveScreenshot(form, g_out, QStringLiteral("app-import-min"));
  QTest::mouseClick(&Control<TlxSpeedButton>(form, "Button_Export"), Qt::LeftButton);
  ok = ok && SaveScreenshot(form, g_out, QStringLiteral("app-export-min"));
  form.resize(designed);

  // A run as it looks half-way: the engine's status text for a file being added.
  form.SetBusy(true);
  Control<TlxLabel>(form, "Label_Status").setText(QStringLiteral("Adding: background 1.jpg"));
  Control<TlxProgressBar>(form, "ProgressBar_Main").SetValue(37);
  ok = ok && SaveScreenshot(form, g_out, QStringLiteral("app-progress"));
  form.SetBusy(false);

  // A run that fails: the destination is a folder.
  const std::string taken = sandbox / "Taken.lyprofile";
  MakeFolder(taken);
  QTest::mouseClick(&Control<TlxSpeedButton>(form, "Button_Export"), Qt::LeftButton);
  TlxFileDialog::SetNextFileName(QString::fromStdString(taken));
  form.Button_BrowseExportClick();
  form.Button_DoExportClick();
  ok = ok && WaitFor([&] { return RunFinished(form); }, "the failed export");
  ok = ok && SaveScreenshot(form, g_out, QStringLiteral("app-finished-failed"));
  return ok;
}

// The error dialog of the space check, on a computer whose drives have 10 bytes free.
bool ShootSpaceError(const Sandbox& sandbox) {
  TlxTransferEnvironment environment = TlxTransferEnvironment::System();
  environment.HostRunning = [] { return false; };
  environment.Volumes.FreeSpaceBytes = [](const std::string&) { return std::int64_t{10}; };
  environment.Volumes.FileSystemName = [](const std::string&) { return std::string("NTFS"); };
  TForm_Main form(nullptr, environment);
  form.show();
  bool ok = QTest::qWaitForWindowExposed(&form);
  ok = ok && WaitFor([&] { return EverySizeShown(form); }, "the sizes");
  bool shown = false;
  TlxMessageDlgQt::SetAnswerHook([&](TForm_MessageDlg& dialog) {
    shown = SaveScreenshot(dialog, g_out, QStringLiteral("app-space-error"));
    return mrOk;
  });
  TlxFileDialog::SetNextFileName(QString::fromStdString(sandbox / "Too large.lyprofile"));
  form.Button_DoExportClick();
  TlxMessageDlgQt::SetAnswerHook(nullptr);
  if (!shown) std::fprintf(stderr, "app_screenshots: the space check showed no dialog\n");
  return ok && shown && !form.IsBusy();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  g_out = test::ScreenshotFolder(argc, argv);
  StartKit();
  TlxMessageDlgQt::Register();
  bool ok = true;
  {
    Sandbox sandbox;
    ok = ShootPages(sandbox) && ok;
    ok = ShootSpaceError(sandbox) && ok;
  }
  return ok ? 0 : 1;
}
