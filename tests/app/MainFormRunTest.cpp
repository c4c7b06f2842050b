// Runs through the window, end to end on a sandboxed copy of the sample host: export, import
// into both versions, cancel, close during a run, and the import refusals around a run.
#include <QtTest>
#include <filesystem>

#include "AppTestSupport.h"
#include "ZipTestSupport.h"
#include "app/FileDialog.h"
#include "app/MainForm.h"
#include "app/ProfileItemFrame.h"
#include "archive/ProfileArchiver.h"
#include "kit/Button.h"
#include "kit/CheckBox.h"
#include "kit/ComboBox.h"
#include "kit/Label.h"
#include "kit/ProgressBar.h"
#include "kit/SpeedButton.h"
#include "kit/StyledLayout.h"
#include "kit/TabControl.h"

using namespace lx;
using namespace lx::test;

namespace {

void WaitForSizes(TForm_Main& form) {
  QTRY_VERIFY_WITH_TIMEOUT(form.Button_DoExport->isEnabled(), 60000);
}

void WaitForResult(TForm_Main& form) {
  QTRY_VERIFY_WITH_TIMEOUT(!form.IsBusy() && !form.Layout_StatusResult->isHidden(), 120000);
}

// Exports every local profile of the sandbox into `path` through the window.
void ExportAll(TForm_Main& form, const std::string& path) {
  WaitForSizes(form);
  TlxFileDialog::SetNextFileName(QString::fromStdString(path));
  form.Button_DoExportClick();
  QVERIFY(form.IsBusy());
  WaitForResult(form);
}

void ChooseArchive(TForm_Main& form, const std::string& path) {
  form.Button_TabSelect(form.Button_Import);
  TlxFileDialog::SetNextFileName(QString::fromStdString(path));
  form.Button_BrowseImportClick();
}

}  // namespace

class MainFormRunTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { StartKit(); }
  void init() { DialogRecorder::Install(); }

  void ExportThenImportIntoBothVersions() {
    Sandbox sandbox;
    const std::string archive = sandbox / "All.lyprofile";
    TForm_Main form;
    ExportAll(form, archive);
    QCOMPARE(form.Label_Result->text(), QStringLiteral("Profiles exported successfully to:\n") +
                                            QString::fromStdString(archive));
    QVERIFY(!form.WorkerRunning());
    QVERIFY(form.Button_Export->isEnabled());
    auto manifest = TlxProfileArchiver::ReadArchiveManifest(archive);
    QVERIFY(manifest);
    QCOMPARE(int(manifest->Profiles.size()), 6);
    QVERIFY(sandbox.Names("Temp").empty());  // nothing of the run left behind

    ChooseArchive(form, archive);
    QVERIFY(form.ImportManifest());
    QCOMPARE(form.ImportList().Count(), 6);
    QVERIFY(form.ImportList().GetItem(0)->Text().startsWith(
        QStringLiteral("(Lyrimo 2007-2009) Classic \u2014 ")));
    QVERIFY(form.Button_DoImport->isEnabled());
    QVERIFY2(form.Label_ImportNotice->isHidden(), qPrintable(form.Label_ImportNotice->text()));

    // Three of six (Classic, Profile 2, Gottesdienst Ä) into Lyrimo 7.
    for (int i : {1, 3, 5}) form.ImportList().GetItem(i)->SetIsChecked(false);
    form.ComboBox_TargetVersion->SetItemIndex(0);
    form.Button_DoImportClick();
    WaitForResult(form);
    QCOMPARE(form.Label_Result->text(), QStringLiteral("Profiles imported successfully."));
    const auto v7 = sandbox.Names("ProgramData/Corvanta/Lyrimo.v7/Profiles");
    for (const char* name : {"Classic.lyp", "Gottesdienst Ä.lyp", "Profile 2_1.lyp"}) {
      QVERIFY2(std::count(v7.begin(), v7.end(), name) == 1, name);
    }
    // Lyrimo 7 already holds a "Profile 2": the import takes the next free name.
    QCOMPARE(sandbox.Names("Public Documents/Corvanta/Lyrimo"),
             (std::vector<std::string>{"Classic", "Gottesdienst Ä", "Profile 2_1"}));

    // The same archive again, every profile into Lyrimo 8: the taken names are numbered.
    form.Button_TabSelect(form.Button_Import);
    form.CheckBox_SelectAllImport->SetIsChecked(true);
    form.ComboBox_TargetVersion->SetItemIndex(1);
    form.Button_DoImportClick();
    WaitForResult(form);
    QCOMPARE(form.Label_Result->text(), QStringLiteral("Profiles imported successfully."));
    QCOMPARE(int(sandbox.Names("Public Documents/Corvanta/Lyrimo").size()), 9);
    QVERIFY(sandbox.Names("Temp").empty());
  }

  void CancelStopsTheRunAndSaysSo() {
    Sandbox sandbox;
    const std::string archive = sandbox / "Cancelled.lyprofile";
    TForm_Main form;
    WaitForSizes(form);
    TlxFileDialog::SetNextFileName(QString::fromStdString(archive));
    form.Button_DoExportClick();
    QVERIFY(form.IsBusy());
    form.Button_CancelClick();
    QCOMPARE(form.Label_Status->text(), QStringLiteral("Cancelling..."));
    form.Button_CancelClick();  // a second press does the same again
    QVERIFY(form.CancelRequested());
    WaitForResult(form);
    QCOMPARE(form.Label_Result->text(), QStringLiteral("Export cancelled."));
    QVERIFY(!std::filesystem::exists(archive));
    QVERIFY(sandbox.Names("Temp").empty());
    // The window is usable again: the tab buttons lead back to the pages.
    QVERIFY(form.Panel_TabButtons->isEnabled());
    form.Button_TabSelect(form.Button_Export);
    QCOMPARE(form.TabControl_Main->TabIndex(), 0);
  }

  void EscapeCancelsARunAndEnterStartsOne() {
    Sandbox sandbox;
    const std::string archive = sandbox / "Keys.lyprofile";
    TForm_Main form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    WaitForSizes(form);
    TlxFileDialog::SetNextFileName(QString::fromStdString(archive));
    QTest::keyClick(&form, Qt::Key_Return);  // Export is the export page's default button
    QVERIFY(form.IsBusy());
    QTest::keyClick(&form, Qt::Key_Escape);  // Cancel is the window's cancel button
    QVERIFY(form.CancelRequested());
    WaitForResult(form);
    QCOMPARE(form.Label_Result->text(), QStringLiteral("Export cancelled."));
    QVERIFY(form.isVisible());
  }

  void ClosingDuringARunWaitsForItToStop() {
    Sandbox sandbox;
    const std::string archive = sandbox / "Closed.lyprofile";
    {
      TForm_Main form;
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      WaitForSizes(form);
      TlxFileDialog::SetNextFileName(QString::fromStdString(archive));
      form.Button_DoExportClick();
      QVERIFY(form.WorkerRunning());
      QVERIFY(form.close());  // never refused, never asks
      QVERIFY(form.CancelRequested());
      QVERIFY(!form.WorkerRunning());
      // The queued completion ran during the close.
      QCOMPARE(form.Label_Result->text(), QStringLiteral("Export cancelled."));
    }
    QVERIFY(!std::filesystem::exists(archive));
    QVERIFY(sandbox.Names("Temp").empty());
  }

  void ImportRefusalsBeforeARun() {
    Sandbox sandbox;
    const std::string archive = sandbox / "All.lyprofile";
    {
      TForm_Main form;
      ExportAll(form, archive);
    }
    // Only version 0 left: nothing can receive an import.
    std::filesystem::remove_all(sandbox / "ProgramData/Corvanta/Lyrimo.v7");
    std::filesystem::remove_all(sandbox / "ProgramData/Corvanta/Lyrimo.v8");
    TForm_Main form;
    QCOMPARE(form.ComboBox_TargetVersion->Count(), 0);
    ChooseArchive(form, archive);
    form.Button_DoImportClick();
    QCOMPARE(form.Label_ImportNotice->text(), QStringLiteral("No Lyrimo installation found."));
    // The archive moved away after it was chosen.
    std::filesystem::rename(archive, sandbox / "Moved.lyprofile");
    form.Button_DoImportClick();
    QCOMPARE(form.Label_ImportNotice->text(),
             QStringLiteral("Please select a valid .lyprofile file."));
    QVERIFY(!form.IsBusy());
  }

  void AnArchiveThatListsNoProfiles() {
    Sandbox sandbox;
    // A manifest that is not a JSON object reads as one that lists nothing.
    const std::string archive = sandbox / "Empty.lyprofile";
    WriteFile(archive, BuildRawZip({RawMember{"manifest.json", "[]"}}));
    TForm_Main form;
    ChooseArchive(form, archive);
    QVERIFY(form.ImportManifest());
    QCOMPARE(form.ImportList().Count(), 0);
    QVERIFY(!form.Layout_Import_Selection->isHidden());
    QCOMPARE(form.CheckBox_SelectAllImport->State(), cbChecked);
    QCOMPARE(form.Label_ImportTotalSize->text(), QStringLiteral("Total selected: 0 B"));
    QVERIFY(!form.Button_DoImport->isEnabled());
    QCOMPARE(form.Label_ImportNotice->text(),
             QStringLiteral("No profiles found in the selected archive. The file may be corrupt or "
                            "unreadable."));
  }
};

QTEST_MAIN(MainFormRunTest)
#include "MainFormRunTest.moc"
