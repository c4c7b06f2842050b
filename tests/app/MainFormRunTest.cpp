// Runs through the window, end to end on a sandboxed copy of the sample host: export, import
// into both versions, cancel, close during a run, and the import refusals around a run.
#include <QtTest>
#include <cmath>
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
#include "kit/Edit.h"
#include "kit/Glyph.h"
#include "kit/Label.h"
#include "kit/ProgressBar.h"
#include "kit/SpeedButton.h"
#include "kit/Style.h"
#include "kit/StyledLayout.h"
#include "kit/TabControl.h"
#include "profiles/ByteSize.h"

using namespace lx;
using namespace lx::test;

namespace {

// The export button becoming enabled is the sign that measuring is over. As in the other helpers
// here, a failed check returns from the helper only; the test records the failure and goes on with
// its next line.
void WaitForSizes(TForm_Main& form) {
  QTRY_VERIFY_WITH_TIMEOUT(Control<TlxButton>(form, "Button_DoExport").isEnabled(), 60000);
}

// Needs both conditions, the run over and its result laid out. It asks isHidden and not isVisible
// because some tests never show the window, and a child of an unshown window is never visible.
void WaitForResult(TForm_Main& form) {
  QTRY_VERIFY_WITH_TIMEOUT(
      !form.IsBusy() && !Control<TlxStyledLayout>(form, "Layout_StatusResult").isHidden(), 120000);
}

// Exports every local profile of the sandbox into `path` through the window.
void ExportAll(TForm_Main& form, const std::string& path) {
  WaitForSizes(form);
  // Must come before the click, whose handler asks the file dialog for a name.
  TlxFileDialog::SetNextFileName(QString::fromStdString(path));
  form.Button_DoExportClick();
  // The click returns while the run is still going on; its end is seen only once events are
  // processed in the wait below.
  QVERIFY(form.IsBusy());
  WaitForResult(form);
}

// Goes through the import tab and its Browse button, as a user would, so the form reads the
// archive itself. Nothing is waited for: callers look at the list and the notice straight
// afterwards.
void ChooseArchive(TForm_Main& form, const std::string& path) {
  form.Button_TabSelect(&Control<TlxSpeedButton>(form, "Button_Import"));
  TlxFileDialog::SetNextFileName(QString::fromStdString(path));
  form.Button_BrowseImportClick();
}

// A key to whatever has the focus, as a keyboard user gives it.
void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // Looked up anew for each key, since the key before may have moved the focus.
  QWidget* focus = QApplication::focusWidget();
  QVERIFY(focus != nullptr);
  QTest::keyClick(focus, key, mods);
}

// Presses Tab until `target` has the focus; fails when it never gets it.
void TabTo(QWidget* target) {
  // The limit of 40 ends the search when the target is not in the tab order. A target that already
  // has the focus costs no key press.
  for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i) Key(Qt::Key_Tab);
  QVERIFY2(QApplication::focusWidget() == target, qPrintable(target->objectName()));
}

// Every text a label showed on screen, painted while this lives.
struct PaintedTexts : QObject {
  explicit PaintedTexts(QLabel* watched) : label(watched) { label->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter sees the event before the label does, so this is the text about to be drawn. A
    // text set and replaced between two paints is not recorded, which is the point: only what
    // reached the screen counts.
    if (watched == label && event->type() == QEvent::Paint) texts << label->text();
    // Lets the event through, so the label still paints.
    return false;
  }
  QLabel* label;
  QStringList texts;
};

// The finished page: the outcome's icon and colour, and the one button back, focused.
void ExpectFinishedPage(TForm_Main& form, TlxRunEnd end, const char* back) {
  // Page 2 is the finished page; the tests below meet 0 as the export page and 1 as the import
  // page.
  QCOMPARE(Control<TlxTabControl>(form, "TabControl_Main").TabIndex(), 2);
  QCOMPARE(form.ResultEnd(), end);
  const char* icon = end == TlxRunEnd::Succeeded   ? "information"
                     : end == TlxRunEnd::Cancelled ? "warning"
                                                   : "error";
  QCOMPARE(Control<TlxGlyph>(form, "Image_Result").PictureHelper().ImageName(),
           QString::fromLatin1(icon));
  // The right image name does not prove that there is a picture to draw, so that is checked
  // separately.
  QVERIFY(Control<TlxGlyph>(form, "Image_Result").HasContent());
  QCOMPARE(Control<TlxLabel>(form, "Label_Result").TextColor(), TForm_Main::ResultColor(end));
  QVERIFY(!Control<TlxButton>(form, "Button_ResultBack").isHidden());
  QCOMPARE(Control<TlxButton>(form, "Button_ResultBack").text(), QString::fromLatin1(back));
  // Being both default and cancel button, it answers Enter as well as Escape; the keyboard tests
  // leave the page by either.
  QVERIFY(Control<TlxButton>(form, "Button_ResultBack").Default() &&
          Control<TlxButton>(form, "Button_ResultBack").Cancel());
}

}  // namespace

// Each test makes its own window and, where it touches files, its own Sandbox, declared first so
// that the window is destroyed before the sandbox is taken down. What the tests share is static:
// the dialog log and the style.
class MainFormRunTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this once before the first test and init before each one.
  void initTestCase() { StartKit(); }
  // Installing also empties the log, so the dialog counts in a test start at zero.
  void init() { DialogRecorder::Install(); }

  // Follows one archive through three runs in a single window that is never shown; the click
  // handlers are called directly. The later runs build on what the earlier ones left, both in the
  // sandbox folders and in the ticks of the import list, so the order matters.
  void ExportThenImportIntoBothVersions() {
    Sandbox sandbox;
    const std::string archive = sandbox / "All.lyprofile";
    TForm_Main form;
    ExportAll(form, archive);
    QCOMPARE(Control<TlxLabel>(form, "Label_Result").text(),
             QStringLiteral("Profiles exported successfully to:\n") +
                 QString::fromStdString(archive) + QStringLiteral("\n\nArchive size: ") +
                 QString::fromStdString(FormatByteSize(platform::FileSizeOf(archive))));
    ExpectFinishedPage(form, TlxRunEnd::Succeeded, "Back to Export Profiles");
    QVERIFY(!form.WorkerRunning());
    QVERIFY(Control<TlxSpeedButton>(form, "Button_Export").isEnabled());
    // Reads the finished file back from disk, independently of what the window claims about it.
    auto manifest = TlxProfileArchiver::ReadArchiveManifest(archive);
    QVERIFY(manifest);
    QCOMPARE(int(manifest->Profiles.size()), 6);
    QVERIFY(sandbox.Names("Temp").empty());  // nothing of the run left behind

    ChooseArchive(form, archive);
    QVERIFY(form.ImportManifest());
    QCOMPARE(form.ImportList().Count(), 6);
    QVERIFY(form.ImportList().GetItem(0)->Text().startsWith(
        QStringLiteral("(Lyrimo 2007-2009) Classic \u2014 ")));
    QVERIFY(Control<TlxButton>(form, "Button_DoImport").isEnabled());
    QVERIFY2(Control<TlxLabel>(form, "Label_ImportNotice").isHidden(),
             qPrintable(Control<TlxLabel>(form, "Label_ImportNotice").text()));

    // Three of six (Classic, Profile 2, Gottesdienst Ä) into Lyrimo 7.
    for (int i : {1, 3, 5}) form.ImportList().GetItem(i)->SetIsChecked(false);
    // Index 0 is Lyrimo 7 and index 1 is Lyrimo 8.
    Control<TlxComboBox>(form, "ComboBox_TargetVersion").SetItemIndex(0);
    form.Button_DoImportClick();
    WaitForResult(form);
    // Every profile with the name it got.
    QCOMPARE(Control<TlxLabel>(form, "Label_Result").text(),
             QStringLiteral("Profiles imported successfully.\n\nInstalled profiles:\n  Classic\n"
                            "  Profile 2 \u2192 Profile 2_1\n  Gottesdienst \u00c4"));
    ExpectFinishedPage(form, TlxRunEnd::Succeeded, "Back to Import Profiles");
    const auto v7 = sandbox.Names("ProgramData/Corvanta/Lyrimo.v7/Profiles");
    for (const char* name : {"Classic.lyp", "Gottesdienst Ä.lyp", "Profile 2_1.lyp"}) {
      QVERIFY2(std::count(v7.begin(), v7.end(), name) == 1, name);
    }
    // Lyrimo 7 already holds a "Profile 2": the import takes the next free name.
    QCOMPARE(sandbox.Names("Public Documents/Corvanta/Lyrimo"),
             (std::vector<std::string>{"Classic", "Gottesdienst Ä", "Profile 2_1"}));

    // The same archive again, every profile into Lyrimo 8: the taken names are numbered.
    form.Button_TabSelect(&Control<TlxSpeedButton>(form, "Button_Import"));
    // Needed because the list still has the three ticks taken away before the first import.
    Control<TlxCheckBox>(form, "CheckBox_SelectAllImport").SetIsChecked(true);
    Control<TlxComboBox>(form, "ComboBox_TargetVersion").SetItemIndex(1);
    form.Button_DoImportClick();
    WaitForResult(form);
    QVERIFY(Control<TlxLabel>(form, "Label_Result")
                .text()
                .startsWith(QStringLiteral(
                    "Profiles imported successfully.\n\nInstalled profiles:\n  Classic \u2192 "
                    "Classic_1\n")));
    // Both versions import into the same documents folder: three folders from the first run and
    // six from the second make nine.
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
    // Pressed straight after the start, while the run still counts as busy; the status text must
    // change within the click itself, since the test processes no events before reading it.
    form.Button_CancelClick();
    QCOMPARE(Control<TlxLabel>(form, "Label_Status").text(), QStringLiteral("Cancelling..."));
    form.Button_CancelClick();  // a second press does the same again
    QVERIFY(form.CancelRequested());
    WaitForResult(form);
    QCOMPARE(Control<TlxLabel>(form, "Label_Result").text(), QStringLiteral("Export cancelled."));
    ExpectFinishedPage(form, TlxRunEnd::Cancelled, "Back to Export Profiles");
    // A cancelled export must not leave a partial archive under the chosen name.
    QVERIFY(!std::filesystem::exists(archive));
    QVERIFY(sandbox.Names("Temp").empty());
    // The window is usable again: the tab buttons lead back to the pages.
    QVERIFY(Control<TlxStyledLayout>(form, "Panel_TabButtons").isEnabled());
    form.Button_TabSelect(&Control<TlxSpeedButton>(form, "Button_Export"));
    QCOMPARE(Control<TlxTabControl>(form, "TabControl_Main").TabIndex(), 0);
  }

  void EscapeCancelsARunAndEnterStartsOne() {
    Sandbox sandbox;
    const std::string archive = sandbox / "Keys.lyprofile";
    TForm_Main form;
    form.show();
    // The window has to be on screen before keys are sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    WaitForSizes(form);
    TlxFileDialog::SetNextFileName(QString::fromStdString(archive));
    // Sent to the window and not to the button, so it is the default-button handling that gets
    // tested.
    QTest::keyClick(&form, Qt::Key_Return);  // Export is the export page's default button
    QVERIFY(form.IsBusy());
    QTest::keyClick(&form, Qt::Key_Escape);  // Cancel is the window's cancel button
    QVERIFY(form.CancelRequested());
    WaitForResult(form);
    QCOMPARE(Control<TlxLabel>(form, "Label_Result").text(), QStringLiteral("Export cancelled."));
    // Escape must have cancelled the run without also closing the window.
    QVERIFY(form.isVisible());
    // On the finished page Escape leads back to where the run started.
    QCOMPARE(QApplication::focusWidget(), &Control<TlxButton>(form, "Button_ResultBack"));
    QTest::keyClick(&form, Qt::Key_Escape);
    QCOMPARE(Control<TlxTabControl>(form, "TabControl_Main").TabIndex(), 0);
    QVERIFY(Control<TlxSpeedButton>(form, "Button_Export").IsSelected());
  }

  // No mouse event anywhere: Tab, Space, Enter, the arrows and Ctrl+Tab do it all.
  void TheKeyboardAloneExportsAndImports() {
    Sandbox sandbox;
    const std::string archive = sandbox / "Keys.lyprofile";
    TForm_Main form;
    form.show();
    form.activateWindow();
    // Exposed is not enough here: QApplication::focusWidget returns null until a window of the
    // program is active, and Key and TabTo depend on it.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    WaitForSizes(form);

    TabTo(form.ExportList().GetItem(1)->CheckBox_Profile);
    Key(Qt::Key_Space);  // leave the second profile out
    QVERIFY(!form.ExportList().GetItem(1)->IsChecked());
    TabTo(&Control<TlxButton>(form, "Button_BrowseExport"));
    TlxFileDialog::SetNextFileName(QString::fromStdString(archive));
    Key(Qt::Key_Space);
    QCOMPARE(Control<TlxEdit>(form, "Edit_ExportPath").Text(), QString::fromStdString(archive));
    // One plain Tab instead of TabTo: this also pins the order, with the export button directly
    // after Browse.
    Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &Control<TlxButton>(form, "Button_DoExport"));
    Key(Qt::Key_Return);
    WaitForResult(form);
    QVERIFY2(Control<TlxLabel>(form, "Label_Result")
                 .text()
                 .startsWith(QStringLiteral("Profiles exported")),
             qPrintable(Control<TlxLabel>(form, "Label_Result").text()));
    // Six profiles less the one unticked with Space.
    QCOMPARE(int(TlxProfileArchiver::ReadArchiveManifest(archive)->Profiles.size()), 5);
    QCOMPARE(QApplication::focusWidget(), &Control<TlxButton>(form, "Button_ResultBack"));
    Key(Qt::Key_Return);
    QCOMPARE(Control<TlxTabControl>(form, "TabControl_Main").TabIndex(), 0);

    // Ctrl+Tab moves from page 0 to page 1 without going through the tab buttons.
    Key(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Control<TlxTabControl>(form, "TabControl_Main").TabIndex(), 1);
    Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &Control<TlxButton>(form, "Button_BrowseImport"));
    TlxFileDialog::SetNextFileName(QString::fromStdString(archive));
    Key(Qt::Key_Return);
    QCOMPARE(form.ImportList().Count(), 5);
    TabTo(&Control<TlxComboBox>(form, "ComboBox_TargetVersion"));
    Key(Qt::Key_Up);  // Lyrimo 7
    QCOMPARE(Control<TlxComboBox>(form, "ComboBox_TargetVersion").ItemIndex(), 0);
    TabTo(&Control<TlxButton>(form, "Button_DoImport"));
    Key(Qt::Key_Space);
    WaitForResult(form);
    QVERIFY2(
        Control<TlxLabel>(form, "Label_Result")
            .text()
            .startsWith(QStringLiteral("Profiles imported successfully.\n\nInstalled profiles:\n")),
        qPrintable(Control<TlxLabel>(form, "Label_Result").text()));
    // The documents folder of a sandbox starts empty, so these five are exactly the imported
    // profiles.
    QCOMPARE(int(sandbox.Names("Public Documents/Corvanta/Lyrimo").size()), 5);
    // Leaves by Escape this time, Enter having been used after the export, and returns to the
    // import page where this run began.
    Key(Qt::Key_Escape);
    QCOMPARE(Control<TlxTabControl>(form, "TabControl_Main").TabIndex(), 1);
  }

  // Covers two kinds of failure. A destination refused beforehand gives an error dialog and starts
  // no run; one that fails within the run gives no dialog check but the finished page in its
  // failed form.
  void AFailedRunLooksFailedAndLeadsBack() {
    Sandbox sandbox;
    TForm_Main form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    WaitForSizes(form);
    // A folder deleted after Browse is refused before any packing starts.
    TlxFileDialog::SetNextFileName(QString::fromStdString(sandbox / "Gone/Failed.lyprofile"));
    form.Button_DoExportClick();
    QVERIFY(!form.IsBusy());
    QCOMPARE(int(DialogRecorder::Log().size()), 1);
    QCOMPARE(DialogRecorder::Log()[0].type, mtError);
    QVERIFY(
        QString::fromStdString(DialogRecorder::Log()[0].msg)
            .startsWith(QStringLiteral("Cannot write to the destination folder.\r\nLocation: ")));

    // A destination that is a folder: the run itself fails.
    const std::string taken = sandbox / "Taken.lyprofile";
    MakeFolder(taken);
    // Replaces the refused path that Browse had supplied, so the second click exports to the
    // folder's name.
    Control<TlxEdit>(form, "Edit_ExportPath").SetText(QString::fromStdString(taken));
    form.Button_DoExportClick();
    WaitForResult(form);
    QVERIFY2(Control<TlxLabel>(form, "Label_Result")
                 .text()
                 .startsWith(QStringLiteral("Export failed: ")),
             qPrintable(Control<TlxLabel>(form, "Label_Result").text()));
    ExpectFinishedPage(form, TlxRunEnd::Failed, "Back to Export Profiles");
    QTest::keyClick(&Control<TlxButton>(form, "Button_ResultBack"), Qt::Key_Return);
    QCOMPARE(Control<TlxTabControl>(form, "TabControl_Main").TabIndex(), 0);
  }

  // Computes the contrast ratio of the WCAG guidelines between each result colour and the window
  // background. White on black gives (1 + 0.05) / (0 + 0.05) = 21, equal colours give 1, and 4.5
  // is the guidelines' minimum for normal text.
  void ResultColoursAreLegibleOnTheWindow() {
    const auto luminance = [](QColor c) {
      // Turns a gamma-encoded sRGB channel between 0 and 1 into linear light, which the weights
      // below require. They add up to 1, so white has luminance 1.
      const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
             0.0722 * channel(c.blueF());
    };
    const QColor background = TlxStyle::Color("lx.window.bk2.clr");
    // The luminance ignores alpha, so the result would mean nothing for a translucent background.
    QVERIFY(background.isValid() && background.alpha() == 255);
    for (TlxRunEnd end : {TlxRunEnd::Succeeded, TlxRunEnd::Cancelled, TlxRunEnd::Failed}) {
      const double a = luminance(TForm_Main::ResultColor(end));
      const double b = luminance(background);
      // Putting the lighter colour on top makes the ratio independent of which of the two it is.
      const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
      QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    }
    // And the three tell each other apart.
    QVERIFY(TForm_Main::ResultColor(TlxRunEnd::Succeeded) !=
            TForm_Main::ResultColor(TlxRunEnd::Failed));
    QVERIFY(TForm_Main::ResultColor(TlxRunEnd::Cancelled) !=
            TForm_Main::ResultColor(TlxRunEnd::Failed));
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
      // Installed before the close, as the text it must catch is replaced by the final one before
      // close returns. Declared after the form, it is also destroyed before the label it watches.
      PaintedTexts painted(&Control<TlxLabel>(form, "Label_Status"));
      QVERIFY(form.close());  // never refused, never asks
      // The close was seen at once: the status said so on screen before the run had stopped.
      QVERIFY(painted.texts.contains(QStringLiteral("Cancelling...")));
      QVERIFY(form.CancelRequested());
      // Checked without processing events in between: close itself must have waited for the worker
      // to end.
      QVERIFY(!form.WorkerRunning());
      // The queued completion ran during the close.
      QCOMPARE(Control<TlxLabel>(form, "Label_Result").text(), QStringLiteral("Export cancelled."));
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
    // A second window, built after the removal, so that its version list reflects what is left.
    TForm_Main form;
    QCOMPARE(Control<TlxComboBox>(form, "ComboBox_TargetVersion").Count(), 0);
    ChooseArchive(form, archive);
    form.Button_DoImportClick();
    QCOMPARE(Control<TlxLabel>(form, "Label_ImportNotice").text(),
             QStringLiteral("No Lyrimo installation found."));
    // The archive moved away after it was chosen.
    std::filesystem::rename(archive, sandbox / "Moved.lyprofile");
    // Both obstacles now hold, no installation and no archive, and the notice names the archive:
    // that check takes precedence.
    form.Button_DoImportClick();
    QCOMPARE(Control<TlxLabel>(form, "Label_ImportNotice").text(),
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
    // The archive still counts as read; it is the list that is empty, not the manifest that is
    // missing.
    QVERIFY(form.ImportManifest());
    QCOMPARE(form.ImportList().Count(), 0);
    QVERIFY(!Control<TlxStyledLayout>(form, "Layout_Import_Selection").isHidden());
    // With no items there is none unticked, and the box shows that as checked.
    QCOMPARE(Control<TlxCheckBox>(form, "CheckBox_SelectAllImport").State(), cbChecked);
    QCOMPARE(Control<TlxLabel>(form, "Label_ImportTotalSize").text(),
             QStringLiteral("Total selected: 0 B"));
    QVERIFY(!Control<TlxButton>(form, "Button_DoImport").isEnabled());
    QCOMPARE(Control<TlxLabel>(form, "Label_ImportNotice").text(),
             QStringLiteral("No profiles found in the selected archive. The file may be corrupt or "
                            "unreadable."));
  }
};

// Supplies main with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(MainFormRunTest)
#include "MainFormRunTest.moc"
