// The window without runs: start-up, modes, the lists with their totals and Select All, the
// size pass, and the refusals before a run.
#include <QAccessible>
#include <QScrollBar>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "AppTestSupport.h"
#include "app/FileDialog.h"
#include "app/MainForm.h"
#include "app/ProfileItemFrame.h"
#include "kit/Button.h"
#include "kit/CheckBox.h"
#include "kit/ComboBox.h"
#include "kit/Edit.h"
#include "kit/Glyph.h"
#include "kit/Label.h"
#include "kit/ScrollBox.h"
#include "kit/SpeedButton.h"
#include "kit/StyledLayout.h"
#include "kit/TabControl.h"
#include "platform/FaultInjection.h"
#include "platform/NamedMutex.h"
#include "profiles/ByteSize.h"

using namespace lx;
using namespace lx::test;

namespace {

// Gathers the row captions in index order. A caller can join them and search the whole list for
// one word in a single check.
QStringList RowTexts(TlxProfileItemList& list) {
  QStringList texts;
  for (int i = 0; i < list.Count(); ++i) texts << list.GetItem(i)->Text();
  return texts;
}

// A negative TotalSizeBytes() marks a profile that is not measured yet. The retry macro keeps the
// event loop running while it waits, so results can reach the window. With no profiles the
// condition holds at once.
void WaitForSizes(TForm_Main& form) {
  QTRY_VERIFY_WITH_TIMEOUT(
      std::all_of(form.ExistingProfiles().begin(), form.ExistingProfiles().end(),
                  [](const auto& p) { return p->TotalSizeBytes() >= 0; }),
      60000);
}

// While alive, every open for reading of a file whose path ends in `name` fails.
class UnreadableFiles : public platform::FaultHook {
 public:
  // The hook is registered for as long as the object lives, so it must be built before the form
  // whose file reads it is meant to fail.
  explicit UnreadableFiles(std::string name) : name_(std::move(name)) {
    platform::SetFaultHook(this);
  }
  // Sets the hook to null rather than to a previous one, so two of these objects must not overlap
  // in time.
  ~UnreadableFiles() override { platform::SetFaultHook(nullptr); }
  // An empty result lets the call go ahead; a text makes it fail with that text as the reason.
  std::string FailureFor(platform::FileCall call, const std::string& path) override {
    // The length test comes first because the subtraction is unsigned: a path shorter than the
    // name would wrap round to a huge start position. With "Broken.lyp" (10 characters) and a path
    // of 30, the comparison starts at position 20.
    const bool named = path.size() >= name_.size() &&
                       path.compare(path.size() - name_.size(), name_.size(), name_) == 0;
    // Both conditions are needed: other kinds of call on the named file still succeed, and so does
    // reading other files.
    if (call != platform::FileCall::OpenForRead || !named) return {};
    return "The request could not be performed because of an I/O device error.";
  }

 private:
  const std::string name_;
};

// Builds the expected total label through FormatByteSize, so the tests that use it check the sum
// and not how units are written. The zero case is spelled out as "0 B" where it matters.
QString Total(std::int64_t bytes) {
  return QStringLiteral("Total selected: ") + QString::fromStdString(FormatByteSize(bytes));
}

}  // namespace

// Each private slot is one test. Where a test has both, the Sandbox is declared before the form,
// so the form is destroyed first and its files outlive it. Widgets are looked up by object name
// through Control<>, so renaming one in the form breaks the lookup here.
class MainFormTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this once, before the first test function.
  void initTestCase() { StartKit(); }
  // Qt Test calls this before each test function. Tests below expect exactly one log entry after
  // their own dialog, so they count on starting with an empty log.
  void init() { DialogRecorder::Install(); }

  // The first half looks at the window just as the constructor leaves it. Keep anything that runs
  // the event loop below that part: once sizes arrive, the "Calculating..." texts are gone and
  // Export is enabled.
  void StartsOnTheExportPageWithEveryProfileAndTheTargetVersions() {
    Sandbox sandbox;
    TForm_Main form;
    // The version macro is joined to the title by literal concatenation, so it must expand to a
    // string literal.
    QCOMPARE(form.windowTitle(), QStringLiteral("Lyrimo Profile Transfer " LX_TEST_VERSION_TEXT));
    QVERIFY(!form.windowIcon().isNull());
    QCOMPARE(Control<TlxTabControl>(form, "TabControl_Main").TabIndex(), 0);
    QCOMPARE(Control<TlxLabel>(form, "Label_Description").text(),
             QStringLiteral(
                 "Export Lyrimo profiles into an archive file for transfer to another computer."));
    QVERIFY(Control<TlxSpeedButton>(form, "Button_Export").IsSelected());
    // isHidden() reports the widget's own hidden state, so it gives a usable answer although this
    // window is not shown.
    QVERIFY(Control<TlxStyledLayout>(form, "Layout_Progress").isHidden());
    QVERIFY(Control<TlxStyledLayout>(form, "Layout_StatusResult").isHidden());
    QVERIFY(!form.IsBusy());
    // Versions 0, 2 and 3 are installed; only 2 and 3 can receive an import, the highest chosen.
    QCOMPARE(form.InstalledVersions(), (std::vector<std::string>{"2", "3"}));
    QCOMPARE(Control<TlxComboBox>(form, "ComboBox_TargetVersion").Items(),
             (QStringList{"Lyrimo 7", "Lyrimo 8"}));
    // Index 1 is the second of the two items, "Lyrimo 8", which stands for the internal version
    // "3".
    QCOMPARE(Control<TlxComboBox>(form, "ComboBox_TargetVersion").ItemIndex(), 1);
    // Before the first size arrives every row is being calculated and Export waits.
    QCOMPARE(form.ExportList().Count(), 6);
    QCOMPARE(form.ExportList().GetItem(0)->Text(),
             QStringLiteral("(Lyrimo 2007-2009) Classic \u2014 Calculating..."));
    QCOMPARE(Control<TlxLabel>(form, "Label_ExportTotalSize").text(),
             QStringLiteral("Total selected: Calculating..."));
    QVERIFY(!Control<TlxButton>(form, "Button_DoExport").isEnabled());
    QVERIFY(!Control<TlxButton>(form, "Button_DoImport").isEnabled());
    QVERIFY(Control<TlxEdit>(form, "Edit_ExportPath").Text().isEmpty());
    // The path edit is disabled, so its text comes from the Browse dialog and not from typing.
    QVERIFY(!Control<TlxEdit>(form, "Edit_ExportPath").isEnabled());
    QCOMPARE(Control<TlxEdit>(form, "Edit_ExportPath").TextPrompt(),
             QStringLiteral("Click Browse to choose export file name."));
    QCOMPARE(Control<TlxEdit>(form, "Edit_ImportPath").TextPrompt(),
             QStringLiteral("Click Browse to select profile archive."));
    QVERIFY(Control<TlxCheckBox>(form, "CheckBox_IncludeResources").IsChecked());
    QVERIFY(Control<TlxStyledLayout>(form, "Layout_Import_Selection").isHidden());

    WaitForSizes(form);
    // Adding up whole sizes is right here because Include Media starts checked. With it unchecked,
    // a profile counts without its resources.
    std::int64_t sum = 0;
    for (const auto& p : form.ExistingProfiles()) sum += p->TotalSizeBytes();
    QCOMPARE(Control<TlxLabel>(form, "Label_ExportTotalSize").text(), Total(sum));
    QVERIFY(Control<TlxButton>(form, "Button_DoExport").isEnabled());
    QVERIFY(!RowTexts(form.ExportList()).join('\n').contains("Calculating"));
  }

  void ModesSwitchThroughTheTabButtons() {
    Sandbox sandbox;
    TForm_Main form;
    // The handler picks the page from the button it is given, so passing the button does what a
    // click on that tab does.
    form.Button_TabSelect(&Control<TlxSpeedButton>(form, "Button_Import"));
    QCOMPARE(Control<TlxTabControl>(form, "TabControl_Main").TabIndex(), 1);
    QCOMPARE(Control<TlxLabel>(form, "Label_Description").text(),
             QStringLiteral("Import profiles from an .lyprofile archive file."));
    form.Button_TabSelect(&Control<TlxSpeedButton>(form, "Button_Export"));
    QCOMPARE(Control<TlxTabControl>(form, "TabControl_Main").TabIndex(), 0);
    form.Button_TabSelect(nullptr);  // not a tab button: nothing happens
    QCOMPARE(Control<TlxTabControl>(form, "TabControl_Main").TabIndex(), 0);
  }

  // Each control answers the keys a Windows user expects of it.
  void KeysOfEachControl() {
    Sandbox sandbox;
    const std::string archive = sandbox / "Keys.lyprofile";
    TForm_Main form;
    form.show();
    form.activateWindow();
    // Keyboard focus exists only in an active window; without this wait the hasFocus() check below
    // could fail for reasons unrelated to the case.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    using Target = std::function<QWidget*(TForm_Main&)>;
    using Expect = std::function<bool(TForm_Main&)>;
    // Returns a check for use later in the table. The index is captured by value because the
    // returned lambda outlives this call.
    const auto page = [](int index) {
      return [index](TForm_Main& f) {
        return Control<TlxTabControl>(f, "TabControl_Main").TabIndex() == index;
      };
    };
    // The target is looked up when the check runs, after the key press, and compared with the
    // application's focus widget at that moment.
    const auto focused = [](Target target) {
      return [target](TForm_Main& f) { return QApplication::focusWidget() == target(f); };
    };
    // Targets are functions of the form and not stored pointers, so the widget is fetched when its
    // case runs.
    const Target exportTab = [](TForm_Main& f) -> QWidget* {
      return &Control<TlxSpeedButton>(f, "Button_Export");
    };
    const Target importTab = [](TForm_Main& f) -> QWidget* {
      return &Control<TlxSpeedButton>(f, "Button_Import");
    };
    const Target media = [](TForm_Main& f) -> QWidget* {
      return &Control<TlxCheckBox>(f, "CheckBox_IncludeResources");
    };
    // The row's inner check box takes the keyboard focus, so the case aims at it and not at the
    // surrounding frame.
    const Target row = [](TForm_Main& f) -> QWidget* {
      return f.ExportList().GetItem(0)->CheckBox_Profile;
    };
    const Target browse = [](TForm_Main& f) -> QWidget* {
      return &Control<TlxButton>(f, "Button_BrowseExport");
    };
    const Target browseImport = [](TForm_Main& f) -> QWidget* {
      return &Control<TlxButton>(f, "Button_BrowseImport");
    };
    const struct {
      const char* what;
      TlxMode start;
      Target target;
      Qt::Key key;
      Qt::KeyboardModifiers mods;
      Expect expect;
    } table[] = {
        {"Right on the export tab", modeExport, exportTab, Qt::Key_Right, Qt::NoModifier,
         [&](TForm_Main& f) { return page(1)(f) && focused(importTab)(f); }},
        {"Left on the import tab", modeImport, importTab, Qt::Key_Left, Qt::NoModifier,
         [&](TForm_Main& f) { return page(0)(f) && focused(exportTab)(f); }},
        {"Space on the import tab", modeExport, importTab, Qt::Key_Space, Qt::NoModifier, page(1)},
        {"Enter on the export tab", modeImport, exportTab, Qt::Key_Return, Qt::NoModifier, page(0)},
        {"Ctrl+Tab on a check box", modeExport, media, Qt::Key_Tab, Qt::ControlModifier, page(1)},
        {"Ctrl+Shift+Tab on the import tab", modeImport, importTab, Qt::Key_Backtab,
         Qt::ControlModifier | Qt::ShiftModifier, page(0)},
        {"Alt+I on a check box", modeExport, media, Qt::Key_I, Qt::AltModifier,
         [&](TForm_Main& f) { return page(1)(f) && focused(importTab)(f); }},
        {"Alt+E on the import tab", modeImport, importTab, Qt::Key_E, Qt::AltModifier,
         [&](TForm_Main& f) { return page(0)(f) && focused(exportTab)(f); }},
        {"Alt+E on the export page stays", modeExport, browse, Qt::Key_E, Qt::AltModifier,
         [&](TForm_Main& f) { return page(0)(f) && focused(exportTab)(f); }},
        {"Space on the media box", modeExport, media, Qt::Key_Space, Qt::NoModifier,
         [](TForm_Main& f) {
           // The loop checks this box before the case, so one Space must leave it unchecked.
           return !Control<TlxCheckBox>(f, "CheckBox_IncludeResources").IsChecked();
         }},
        {"Space on a row", modeExport, row, Qt::Key_Space, Qt::NoModifier,
         [](TForm_Main& f) { return !f.ExportList().GetItem(0)->IsChecked(); }},
        {"Space on Browse", modeExport, browse, Qt::Key_Space, Qt::NoModifier,
         [&](TForm_Main& f) {
           // The archive name already ends in .lyprofile, so the save dialog's path comes back
           // unchanged and can be compared whole.
           return Control<TlxEdit>(f, "Edit_ExportPath").Text() == QString::fromStdString(archive);
         }},
        // Another Browse: the kit takes a second press of one button within 250 ms as a bounce.
        {"Enter on Browse", modeImport, browseImport, Qt::Key_Return, Qt::NoModifier,
         [&](TForm_Main& f) {
           return Control<TlxEdit>(f, "Edit_ImportPath").Text() == QString::fromStdString(archive);
         }},
    };
    // The cases share one window, so everything an earlier case may have changed is put back
    // first: the page, both check boxes, the export path and the dialog's answer. A new case that
    // changes other state needs its own reset here.
    for (const auto& c : table) {
      form.Button_TabSelect(c.start == modeImport
                                ? &Control<TlxSpeedButton>(form, "Button_Import")
                                : &Control<TlxSpeedButton>(form, "Button_Export"));
      Control<TlxCheckBox>(form, "CheckBox_IncludeResources").SetIsChecked(true);
      form.ExportList().GetItem(0)->SetIsChecked(true);
      // Emptied so that a filled path afterwards proves that this key press opened the dialog.
      Control<TlxEdit>(form, "Edit_ExportPath").SetText(QString());
      // Gives the file dialog its answer in advance, so the Browse cases finish without a real
      // dialog.
      TlxFileDialog::SetNextFileName(QString::fromStdString(archive));
      QWidget* target = c.target(form);
      // Focus is set after the page switch, because a widget on a page that is not showing cannot
      // take it.
      target->setFocus(Qt::TabFocusReason);
      // Checked before the key is sent, so a target that refuses focus is reported as such and not
      // as a key that did nothing.
      QVERIFY2(target->hasFocus(), c.what);
      QTest::keyClick(target, c.key, c.mods);
      QVERIFY2(c.expect(form), c.what);
    }
  }

  // Tab walks each page from top to bottom; nothing invisible takes a stop.
  void TabOrderFollowsEachPage() {
    Sandbox sandbox;
    TForm_Main form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    WaitForSizes(form);
    // Tab skips disabled widgets. Export must be enabled before the walk, or its stop would be
    // missing from the result.
    QTRY_VERIFY(Control<TlxButton>(form, "Button_DoExport").isEnabled());
    // Presses Tab the given number of times and returns where the focus landed after each press.
    // The starting widget is not in the list unless the walk comes round to it again.
    const auto walk = [&](QWidget* from, int stops) {
      from->setFocus(Qt::TabFocusReason);
      QList<QWidget*> seen;
      for (int i = 0; i < stops; ++i) {
        // The key goes to whichever widget has the focus now, so each step continues from the last
        // one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget();
      }
      return seen;
    };
    // The walk starts on the Export tab, so the Import tab is the first stop and the Export tab
    // the last. With six rows that makes 1 + 6 + 5 = 12 stops.
    QList<QWidget*> expected{&Control<TlxSpeedButton>(form, "Button_Import")};
    for (int i = 0; i < form.ExportList().Count(); ++i) {
      expected << form.ExportList().GetItem(i)->CheckBox_Profile;
    }
    expected << &Control<TlxCheckBox>(form, "CheckBox_SelectAllExport")
             << &Control<TlxCheckBox>(form, "CheckBox_IncludeResources")
             << &Control<TlxButton>(form, "Button_BrowseExport")
             << &Control<TlxButton>(form, "Button_DoExport")
             << &Control<TlxSpeedButton>(form, "Button_Export");
    // The number of presses equals the number of expected stops, so the walk closes the circle
    // exactly. An extra or missing stop shifts the rest and fails the comparison.
    QCOMPARE(walk(&Control<TlxSpeedButton>(form, "Button_Export"), int(expected.size())), expected);

    // The import page, with an archive's rows listed.
    const std::string archive = sandbox / "Order.lyprofile";
    // No export path has been chosen, so the Export click asks the save dialog, which answers with
    // this name.
    TlxFileDialog::SetNextFileName(QString::fromStdString(archive));
    form.Button_DoExportClick();
    // The export goes on after the click returns. The archive must be complete before the import
    // page opens it.
    QTRY_VERIFY_WITH_TIMEOUT(!form.IsBusy(), 120000);
    form.Button_TabSelect(&Control<TlxSpeedButton>(form, "Button_Import"));
    // Set again for the Open dialog, which is a separate request.
    TlxFileDialog::SetNextFileName(QString::fromStdString(archive));
    form.Button_BrowseImportClick();
    // Without listed rows the expectation below would be built from an empty list and would not
    // test their order.
    QVERIFY(form.ImportList().Count() > 0);
    expected = {&Control<TlxSpeedButton>(form, "Button_Import"),
                &Control<TlxButton>(form, "Button_BrowseImport")};
    for (int i = 0; i < form.ImportList().Count(); ++i) {
      expected << form.ImportList().GetItem(i)->CheckBox_Profile;
    }
    // Import is among the stops, so listing the archive must have left it enabled without further
    // clicks.
    expected << &Control<TlxCheckBox>(form, "CheckBox_SelectAllImport")
             << &Control<TlxComboBox>(form, "ComboBox_TargetVersion")
             << &Control<TlxButton>(form, "Button_DoImport")
             << &Control<TlxSpeedButton>(form, "Button_Export");
    QCOMPARE(walk(&Control<TlxSpeedButton>(form, "Button_Export"), int(expected.size())), expected);
  }

  void BusyIsTheProgressLayoutNotBeingHidden() {
    Sandbox sandbox;
    TForm_Main form;  // never shown: isVisible() would be false throughout
    WaitForSizes(form);
    // Busy is switched by hand, so its effect on the window can be seen without starting a run.
    form.SetBusy(true);
    QVERIFY(form.IsBusy());
    // Page 2 is the progress and result page. It has no tab button of its own.
    QCOMPARE(Control<TlxTabControl>(form, "TabControl_Main").TabIndex(), 2);
    QCOMPARE(Control<TlxLabel>(form, "Label_Status").text(), QStringLiteral("Starting..."));
    // The sizes are known and the rows are still checked, so being busy is what keeps Export
    // disabled here.
    form.UpdateButtons();
    QVERIFY(!Control<TlxButton>(form, "Button_DoExport").isEnabled());
    QVERIFY(!Control<TlxSpeedButton>(form, "Button_Export").isEnabled());
    QVERIFY(!Control<TlxSpeedButton>(form, "Button_Import").isEnabled());
    QVERIFY(!Control<TlxStyledLayout>(form, "Panel_TabButtons").isEnabled());
    // Busy ends first and the result is shown after it. UpdateButtons() is not called again, so
    // these two calls must enable Export themselves.
    form.SetBusy(false);
    form.ShowResult(true, QStringLiteral("done"));
    // The page stays until a tab is chosen.
    QCOMPARE(Control<TlxTabControl>(form, "TabControl_Main").TabIndex(), 2);
    QVERIFY(!Control<TlxStyledLayout>(form, "Layout_StatusResult").isHidden());
    QVERIFY(Control<TlxButton>(form, "Button_DoExport").isEnabled());
    // Choosing a tab both leaves the result page and hides the result, even for the mode the
    // window was already in.
    form.Button_TabSelect(&Control<TlxSpeedButton>(form, "Button_Export"));
    QCOMPARE(Control<TlxTabControl>(form, "TabControl_Main").TabIndex(), 0);
    QVERIFY(Control<TlxStyledLayout>(form, "Layout_StatusResult").isHidden());
  }

  void ALongResultIsShownWholeAndTheStatusLineNeverWidensTheWindow() {
    Sandbox sandbox;
    TForm_Main form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Kept for the later comparison: neither the long status nor the tall summary may change the
    // window's size.
    const QSize shown = form.size();
    form.SetBusy(true);
    // 300 letters without a space give the label no place to wrap, which is the hardest case for
    // the window's width.
    Control<TlxLabel>(form, "Label_Status")
        .setText(QStringLiteral("Adding: ") + QString(300, QLatin1Char('x')));
    // Layout changes are carried out by posted events, so the width means nothing until these are
    // processed.
    QCoreApplication::processEvents();
    QCOMPARE(form.width(), TForm_Main::kClientWidth);
    form.SetBusy(false);
    // Six times 38 characters gives a path of 228, too long for one line but with spaces at which
    // it can wrap.
    const QString failure = QStringLiteral("Export failed: Cannot read folder \"") +
                            QStringLiteral("/media/usb/Lyrimo Backup/Old Computer/").repeated(6) +
                            QStringLiteral("\".");
    form.ShowResult(false, failure);
    QCoreApplication::processEvents();
    QCOMPARE(form.width(), TForm_Main::kClientWidth);
    QLabel& result = Control<TlxLabel>(form, "Label_Result");
    // Makes sure that the text really needs more than three lines. A short text would pass the
    // next check without testing anything.
    QVERIFY(result.heightForWidth(result.width()) > 3 * result.fontMetrics().height());
    // heightForWidth() is the height the wrapped text needs at its present width. A label lower
    // than that would cut off lines. The retry gives the layout time to settle.
    QTRY_VERIFY2(result.height() >= result.heightForWidth(result.width()),
                 qPrintable(QString("%1 < %2 at width %3")
                                .arg(result.height())
                                .arg(result.heightForWidth(result.width()))
                                .arg(result.width())));

    // A summary taller than the page (an import of many profiles) scrolls inside it: the window
    // keeps its size, the way back stays in view, and no line is cut off.
    std::string summary = "Profiles imported successfully.";
    // Adds 80 lines such as "Choir 0 → Choir 0_1" below the heading, 81 lines in all.
    for (int i = 0; i < 80; ++i) {
      summary += "\r\nChoir " + std::to_string(i) + " \u2192 Choir " + std::to_string(i) + "_1";
    }
    TlxRunOutcome outcome;
    outcome.Text = summary;
    // The outcome is handed straight to the completion handler, with no worker behind it. Busy is
    // set first so that the window is in the state in which a run ends.
    form.SetBusy(true);
    form.OnRunCompleted(outcome);
    QCoreApplication::processEvents();
    QCOMPARE(form.size(), shown);
    TlxButton& backButton = Control<TlxButton>(form, "Button_ResultBack");
    QVERIFY(backButton.isVisible());
    // The button's position is relative to its parent, so it is mapped to the form before it is
    // compared with the form's rectangle.
    const QRect back(backButton.mapTo(&form, QPoint(0, 0)), backButton.size());
    QVERIFY2(form.rect().contains(back), qPrintable(QStringLiteral("Back at y %1 to %2 of %3")
                                                        .arg(back.top())
                                                        .arg(back.bottom())
                                                        .arg(form.height())));
    // Every line can be reached: the label has the height of its whole text, and the box scrolls.
    QTRY_VERIFY2(
        result.height() >= result.heightForWidth(result.width()),
        qPrintable(
            QString("%1 < %2").arg(result.height()).arg(result.heightForWidth(result.width()))));
    QScrollBar& bar = *Control<TlxScrollBox>(form, "ScrollBox_Result").VScrollBar();
    // A maximum above zero means that the content is taller than the visible part; at zero the key
    // checks below would have nothing to move.
    QVERIFY(bar.maximum() > 0);
    // The focus stays on Back; the scrolling keys move the summary.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(backButton.hasFocus());
    QCOMPARE(bar.value(), 0);
    // The order matters, since each key starts where the one before left the bar: Down leaves the
    // top, End reaches the bottom, Page Up leaves it, Home returns to 0, Page Down moves on, and
    // Up must then end less than one page from the top.
    const struct {
      Qt::Key key;
      std::function<bool(int)> at;
    } keys[] = {
        {Qt::Key_Down, [](int v) { return v > 0; }},
        {Qt::Key_End, [&](int v) { return v == bar.maximum(); }},
        {Qt::Key_PageUp, [&](int v) { return v < bar.maximum(); }},
        {Qt::Key_Home, [](int v) { return v == 0; }},
        {Qt::Key_PageDown, [](int v) { return v > 0; }},
        {Qt::Key_Up, [&](int v) { return v < bar.pageStep(); }},
    };
    for (const auto& k : keys) {
      // The keys are sent to the Back button, not to the scroll box, since that is where a user's
      // focus is.
      QTest::keyClick(&backButton, k.key);
      QVERIFY2(k.at(bar.value()), qPrintable(QString::number(bar.value())));
    }
    // None of the scrolling keys may count as pressing Back, which would hide the result.
    QVERIFY(!Control<TlxStyledLayout>(form, "Layout_StatusResult").isHidden());
  }

  void SelectAllAndTheRowsFollowEachOther() {
    Sandbox sandbox;
    TForm_Main form;
    WaitForSizes(form);
    auto& rows = form.ExportList();
    TlxCheckBox& all = Control<TlxCheckBox>(form, "CheckBox_SelectAllExport");
    // One unchecked row out of six turns Select All into its partial state.
    rows.GetItem(1)->SetIsChecked(false);
    QCOMPARE(all.State(), cbGrayed);
    // Every index except 1, for the six rows this sandbox gives.
    const std::int64_t withoutRow1 = form.GetExportSize(0) + form.GetExportSize(2) +
                                     form.GetExportSize(3) + form.GetExportSize(4) +
                                     form.GetExportSize(5);
    QCOMPARE(Control<TlxLabel>(form, "Label_ExportTotalSize").text(), Total(withoutRow1));
    rows.GetItem(1)->SetIsChecked(true);
    QCOMPARE(all.State(), cbChecked);

    // Changing Select All must pass on to the rows, while the row changes above worked in the
    // other direction. The two must not undo each other.
    all.SetIsChecked(false);  // as a click does
    for (int i = 0; i < rows.Count(); ++i) QVERIFY(!rows.GetItem(i)->IsChecked());
    QCOMPARE(Control<TlxLabel>(form, "Label_ExportTotalSize").text(),
             QStringLiteral("Total selected: 0 B"));
    // With no row checked there is nothing to export, although the sizes are known.
    QVERIFY(!Control<TlxButton>(form, "Button_DoExport").isEnabled());

    rows.GetItem(3)->SetIsChecked(true);  // one of six: partial
    QCOMPARE(all.State(), cbGrayed);
    all.SetIsChecked(true);  // a click on a partial box checks every row
    QCOMPARE(all.State(), cbChecked);
    for (int i = 0; i < rows.Count(); ++i) QVERIFY(rows.GetItem(i)->IsChecked());
    QVERIFY(Control<TlxButton>(form, "Button_DoExport").isEnabled());
  }

  void IncludeMediaChangesRowsAndTotalButNotWhetherARowShowsASize() {
    Sandbox sandbox;
    TForm_Main form;
    WaitForSizes(form);
    // A reference into a profile owned by the form, valid while the form lives.
    const TlxProfile& first = *form.ExistingProfiles()[0];
    // If the first profile had no media, leaving them out would change nothing and the checks
    // below would pass for the wrong reason.
    QVERIFY(first.ResourcesSizeBytes() > 0);
    Control<TlxCheckBox>(form, "CheckBox_IncludeResources").SetIsChecked(false);
    // For example, a profile of 10 MB with 4 MB of media counts as 6 MB. The row's text and the
    // total must follow this same figure.
    QCOMPARE(form.GetExportSize(0), first.TotalSizeBytes() - first.ResourcesSizeBytes());
    // Only the end is compared, as the caption starts with the profile's name.
    QVERIFY(form.ExportList().GetItem(0)->Text().endsWith(QString::fromStdString(
        FormatByteSize(first.TotalSizeBytes() - first.ResourcesSizeBytes()))));
    std::int64_t sum = 0;
    for (int i = 0; i < 6; ++i) sum += form.GetExportSize(i);
    QCOMPARE(Control<TlxLabel>(form, "Label_ExportTotalSize").text(), Total(sum));
  }

  void DuringTheSizePassOnlyMeasuredProfilesCountAndExportWaitsForTheChosenOnes() {
    Sandbox sandbox;
    // The gate is set before the form is built, because the size pass begins with the form.
    SizePassGate gate(2);  // profiles 0 and 1 are measured, the pass waits before profile 2
    TForm_Main form;
    // Sizes are measured in order, so once profile 1 has one, profile 0 does too and the pass
    // stands at the gate.
    QTRY_VERIFY_WITH_TIMEOUT(form.ExistingProfiles()[1]->TotalSizeBytes() >= 0, 60000);
    QVERIFY(form.ExistingProfiles()[2]->TotalSizeBytes() < 0);
    // All six rows are checked, but the total adds just the two measured ones. A size below zero
    // must not enter the sum.
    QCOMPARE(Control<TlxLabel>(form, "Label_ExportTotalSize").text(),
             Total(form.GetExportSize(0) + form.GetExportSize(1)));
    QVERIFY(
        form.ExportList().GetItem(2)->Text().endsWith(QStringLiteral(" \u2014 Calculating...")));
    QVERIFY(!form.ExportList().GetItem(1)->Text().contains(QStringLiteral("Calculating")));
    // Some checked rows have no size yet, so Export stays disabled although a total is shown.
    QVERIFY(!Control<TlxButton>(form, "Button_DoExport").isEnabled());
    // Unchecking the unmeasured profiles lets the measured ones go.
    for (int i = 2; i < 6; ++i) form.ExportList().GetItem(i)->SetIsChecked(false);
    // Two of six rows remain checked, hence the partial state.
    QCOMPARE(Control<TlxCheckBox>(form, "CheckBox_SelectAllExport").State(), cbGrayed);
    QVERIFY(Control<TlxButton>(form, "Button_DoExport").isEnabled());
    // Select All brings them back, and Export waits again.
    Control<TlxCheckBox>(form, "CheckBox_SelectAllExport").SetIsChecked(true);
    QVERIFY(!Control<TlxButton>(form, "Button_DoExport").isEnabled());
    // Lets the pass measure the remaining profiles.
    gate.Release();
    WaitForSizes(form);
    QTRY_VERIFY(Control<TlxButton>(form, "Button_DoExport").isEnabled());
  }

  void AWindowClosedDuringTheSizePassFreesItsProfilesSafely() {
    Sandbox sandbox;
    // Holds the pass before profile 1, so it is certain to be unfinished when the window closes.
    SizePassGate gate(1);
    {
      TForm_Main form;
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      // An unfinished size pass must not make the window refuse to close.
      QVERIFY(form.close());
    }  // the window and its profiles are gone while the pass waits at profile 1
    // The order matters: the gate opens after the form is gone, to prove that the pass can outlive
    // it, and before the wait below, which could not end while the pass is held.
    gate.Release();
    TlxSizePass::WaitForAll();  // the pass ends without touching the freed window
  }

  void AFailedDiscoveryLeavesAUsableWindowAndSaysWhy() {
    // A descriptor that cannot be read: every read of this file fails with an I/O error (the
    // reader retries for a few seconds before it gives up).
#ifdef _WIN32
    // Windows has no file whose reads fail for real on demand: the failure is the system's own
    // words, given by the file layer.
    UnreadableFiles unreadable("Broken.lyp");
    Sandbox sandbox;
    // The file exists with ordinary text, so the failure can come from opening it and not from its
    // content.
    WriteFile(sandbox / "ProgramData/Corvanta/Lyrimo.v8/Profiles/Broken.lyp", "[Profile]\r\n");
#else
    Sandbox sandbox;
    // Reading this Linux file from its start fails with an I/O error, because address zero is not
    // mapped in the process. The link gives it a descriptor's name and place.
    std::filesystem::create_symlink("/proc/self/mem",
                                    sandbox / "ProgramData/Corvanta/Lyrimo.v8/Profiles/Broken.lyp");
#endif
    TForm_Main form;
    // Discovery has finished when the constructor returns, so its error can be read without
    // waiting.
    QVERIFY(!form.DiscoveryError().empty());
    // One unreadable descriptor leaves the list empty, although the sandbox holds other profiles;
    // a partial list is not offered.
    QCOMPARE(form.ExportList().Count(), 0);
    QVERIFY(!Control<TlxLabel>(form, "Label_ExportNotice").isHidden());
    QVERIFY(Control<TlxLabel>(form, "Label_ExportNotice")
                .text()
                .contains(QStringLiteral("Broken.lyp")));
    QVERIFY(!Control<TlxButton>(form, "Button_DoExport").isEnabled());
    // Import still works.
    QCOMPARE(Control<TlxComboBox>(form, "ComboBox_TargetVersion").Count(), 2);
    // With no profiles to measure, the total is zero at once and does not stay at
    // "Calculating...".
    QCOMPARE(Control<TlxLabel>(form, "Label_ExportTotalSize").text(),
             QStringLiteral("Total selected: 0 B"));
    // The reason stays while it holds, through a visit to the other page.
    const QString reason = Control<TlxLabel>(form, "Label_ExportNotice").text();
    form.Button_TabSelect(&Control<TlxSpeedButton>(form, "Button_Import"));
    form.Button_TabSelect(&Control<TlxSpeedButton>(form, "Button_Export"));
    QVERIFY(!Control<TlxLabel>(form, "Label_ExportNotice").isHidden());
    QCOMPARE(Control<TlxLabel>(form, "Label_ExportNotice").text(), reason);
  }

  void TheSaveDialogAlwaysGivesTheArchiveItsExtension() {
    Sandbox sandbox;
    TForm_Main form;
    // The ".05" of a date does not count as an extension. An ending in capitals is accepted as it
    // is, and ".lyprofile.zip" gets a second .lyprofile because the name must end in it.
    const struct {
      const char* chosen;
      const char* path;
    } names[] = {
        {"/x/Sunday 12.05", "/x/Sunday 12.05.lyprofile"},
        {"/x/Sunday", "/x/Sunday.lyprofile"},
        {"/x/Sunday.lyprofile", "/x/Sunday.lyprofile"},
        {"/x/Sunday.LYPROFILE", "/x/Sunday.LYPROFILE"},
        {"/x/Sunday.lyprofile.zip", "/x/Sunday.lyprofile.zip.lyprofile"},
    };
    for (const auto& n : names) {
      TlxFileDialog::SetNextFileName(QString::fromUtf8(n.chosen));
      form.Button_BrowseExportClick();
      QCOMPARE(Control<TlxEdit>(form, "Edit_ExportPath").Text(), QString::fromUtf8(n.path));
    }
    // The Open dialog takes any name as it is.
    TlxFileDialog::SetNextFileName(QStringLiteral("/x/Sunday 12.05"));
    // The chosen path is shown even though the test has not created that file.
    form.Button_BrowseImportClick();
    QCOMPARE(Control<TlxEdit>(form, "Edit_ImportPath").Text(), QStringLiteral("/x/Sunday 12.05"));
  }

  // A screen reader finds a name for every control a keyboard user can reach, on both pages and
  // the finished page.
  void EveryFocusableControlHasAnAccessibleName() {
    Sandbox sandbox;
    TForm_Main form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Checks the page that is showing at the time of the call. The page name is used in failure
    // messages.
    const auto walk = [&](const char* page) {
      int named = 0;
      for (QWidget* w : form.findChildren<QWidget*>()) {
        // isVisibleTo() leaves out widgets on the pages not showing, and the focus policy leaves
        // out those Tab cannot reach.
        if (!w->isVisibleTo(&form) || !(w->focusPolicy() & Qt::TabFocus)) continue;
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(control != nullptr, qPrintable(w->objectName()));
        QVERIFY2(!control->text(QAccessible::Name).isEmpty(),
                 qPrintable(QString::fromLatin1(page) + QLatin1Char(' ') + w->objectName() +
                            QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className())));
        ++named;
      }
      // Guards against a walk that finds next to nothing and so passes without testing anything.
      QVERIFY2(named > 2, page);
    };
    walk("export");
    // The path edits take no focus but say what they hold.
    const auto nameOf = [](QWidget* w) {
      return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    // While the edit is empty its prompt serves as the name; once it holds a path, the path takes
    // its place.
    QCOMPARE(nameOf(&Control<TlxEdit>(form, "Edit_ExportPath")),
             QStringLiteral("Click Browse to choose export file name."));
    TlxFileDialog::SetNextFileName(QStringLiteral("/x/Sunday.lyprofile"));
    form.Button_BrowseExportClick();
    QCOMPARE(nameOf(&Control<TlxEdit>(form, "Edit_ExportPath")),
             QStringLiteral("/x/Sunday.lyprofile"));
    form.Button_TabSelect(&Control<TlxSpeedButton>(form, "Button_Import"));
    walk("import");
    QCOMPARE(nameOf(&Control<TlxEdit>(form, "Edit_ImportPath")),
             QStringLiteral("Click Browse to select profile archive."));
    // The version box is a combo box named by its label, its value the chosen version.
    QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(
        &Control<TlxComboBox>(form, "ComboBox_TargetVersion"));
    QCOMPARE(combo->role(), QAccessible::ComboBox);
    QCOMPARE(combo->text(QAccessible::Name), QStringLiteral("Import as Lyrimo version:"));
    QCOMPARE(combo->text(QAccessible::Value), QStringLiteral("Lyrimo 8"));
    // Collapsed means that the drop-down list is closed, a state a screen reader announces.
    QVERIFY(combo->state().collapsed);
    // The same interface is asked again after the change, so its value must be read from the box
    // each time and not stored.
    Control<TlxComboBox>(form, "ComboBox_TargetVersion").SetItemIndex(0);
    QCOMPARE(combo->text(QAccessible::Value), QStringLiteral("Lyrimo 7"));
    TlxRunOutcome outcome;
    // Just the text is filled in. The "Succeeded" expected below relies on a default outcome
    // standing for a run that succeeded.
    outcome.Text = "Profiles exported successfully to:\r\n/x/Sunday.lyprofile";
    form.SetBusy(true);
    form.OnRunCompleted(outcome);
    walk("finished");
    // Import was the last tab chosen, yet the button leads back to Export, so its caption does not
    // follow the last tab.
    QCOMPARE(nameOf(&Control<TlxButton>(form, "Button_ResultBack")),
             QStringLiteral("Back to Export Profiles"));
    // The result's picture takes no focus, but says how the run ended.
    QCOMPARE(nameOf(&Control<TlxGlyph>(form, "Image_Result")), QStringLiteral("Succeeded"));
  }

  // A row too narrow for its text shortens the name and keeps the size in view; the whole text
  // is its tooltip and what a screen reader reads. Wide enough again, it shows everything.
  void ALongProfileNameEndsInAnEllipsisAndKeepsItsSize() {
    const QString head =
        QStringLiteral("(Lyrimo 8) ") + QString(60, QLatin1Char('W')) + QStringLiteral(" & Choir");
    const QString tail = QStringLiteral(" \u2014 12.3 MB");
    // The row is built alone, without a form. Its caption comes in two parts, so that the first
    // can be shortened while the second, the size, stays whole.
    TFrame_ProfileItem row(nullptr, 0, head, tail, {});
    row.resize(300, row.height());
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QCOMPARE(row.Text(), head + tail);
    const QString shown = row.ShownText();
    // The ellipsis stands directly before the size, which proves that the cut was made in the
    // name.
    QVERIFY2(shown.endsWith(QStringLiteral("\u2026") + tail), qPrintable(shown));
    QVERIFY(shown.startsWith(QStringLiteral("(Lyrimo 8) WW")));
    TlxCheckBox* box = row.CheckBox_Profile;
    // Measures the shortened caption in the box's own font against the space the box has for it,
    // so the check holds for whatever font is in use.
    QVERIFY2(box->fontMetrics().horizontalAdvance(shown) <= box->CaptionRect().width(),
             qPrintable(shown));
    QVERIFY(box->geometry().right() < row.width());
    QCOMPARE(box->toolTip(), head + tail);
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), head + tail);

    // No events are processed before the next check, so the row must fit its caption again during
    // the resize itself.
    row.resize(2000, row.height());
    QCOMPARE(row.ShownText(), head + tail);
    QVERIFY(box->toolTip().isEmpty());
    // A new size replaces the tail only; a short name needs no shortening.
    row.resize(300, row.height());
    row.SetText(QStringLiteral("(Lyrimo 8) Youth"), QStringLiteral(" \u2014 1.5 KB"));
    QCOMPARE(row.ShownText(), QStringLiteral("(Lyrimo 8) Youth \u2014 1.5 KB"));
    QVERIFY(box->toolTip().isEmpty());
  }

  void AnEmptyHostEndsTheSizePassWithNothingSelected() {
    Sandbox sandbox;
    // Must come before the form is built, since the constructor looks for the profiles.
    std::filesystem::remove_all(sandbox / "ProgramData/Corvanta");
    TForm_Main form;
    QCOMPARE(form.ExportList().Count(), 0);
    QCOMPARE(Control<TlxLabel>(form, "Label_ExportTotalSize").text(),
             QStringLiteral("Total selected: 0 B"));
    QVERIFY(!Control<TlxButton>(form, "Button_DoExport").isEnabled());
  }

  // The steps build on one another in the same window, from a running host to a cancelled dialog
  // to an empty selection. The dialog log is not cleared between them.
  void ExportRefusalsShowTheirTextWhereTheUserLooks() {
    Sandbox sandbox;
    TForm_Main form;
    WaitForSizes(form);
    // The host running, through its mutex held by this test.
    {
      bool existed = false;
      // Holding the mutex makes the host appear to be running. The inner scope releases it before
      // the next steps, which would otherwise be refused for the same reason.
      auto mutex = platform::NamedMutexHandle::Create("LyrimoAppMutex8", existed);
      QVERIFY(mutex);
      form.Button_DoExportClick();
      QCOMPARE(int(DialogRecorder::Log().size()), 1);
      QCOMPARE(DialogRecorder::Log()[0].msg,
               std::string("Lyrimo is currently running.\r\n\r\nPlease close Lyrimo before "
                           "exporting profiles."));
      QCOMPARE(DialogRecorder::Log()[0].type, mtWarning);
      QVERIFY(!form.IsBusy());
    }
    // No path: the save dialog opens; cancelling it ends everything without a word.
    TlxFileDialog::SetNextFileName(QString());
    form.Button_DoExportClick();
    // Tested before the optional is read on the next line.
    QVERIFY(TlxFileDialog::LastRequest().has_value());
    const TlxFileDialogRequest asked = *TlxFileDialog::LastRequest();
    QCOMPARE(asked.title, QStringLiteral("Save Profile Archive"));
    QCOMPARE(asked.filter, QStringLiteral("Lyrimo Profile Archive (*.lyprofile)|*.lyprofile"));
    QCOMPARE(asked.defaultExtension, QStringLiteral("lyprofile"));
    QCOMPARE(asked.initialName, QStringLiteral("Lyrimo Profiles"));
    QVERIFY(asked.confirmOverwrite);
    // Still the one entry from the running host, so cancelling added no dialog.
    QCOMPARE(int(DialogRecorder::Log().size()), 1);
    QVERIFY(!form.IsBusy());
    QVERIFY(Control<TlxLabel>(form, "Label_ExportNotice").isHidden());
    // Nothing chosen: the refusal appears on the export page itself.
    TlxFileDialog::SetNextFileName(QString::fromStdString(sandbox / "out.lyprofile"));
    form.Button_BrowseExportClick();
    Control<TlxCheckBox>(form, "CheckBox_SelectAllExport").SetIsChecked(false);
    // The handler is called directly although the button is disabled, so the refusal must come
    // from the handler itself.
    form.Button_DoExportClick();
    QVERIFY(!Control<TlxLabel>(form, "Label_ExportNotice").isHidden());
    QCOMPARE(Control<TlxLabel>(form, "Label_ExportNotice").text(),
             QStringLiteral("No profiles selected for export."));
    QCOMPARE(Control<TlxLabel>(form, "Label_Result").text(),
             QStringLiteral("No profiles selected for export."));
    QVERIFY(!form.IsBusy());
    // Choosing the tab of the page already showing is enough to clear the notice.
    form.Button_TabSelect(&Control<TlxSpeedButton>(form, "Button_Export"));
    QVERIFY(Control<TlxLabel>(form, "Label_ExportNotice").isHidden());
  }

  void TheSpaceChecksCollectEveryBlockInOneErrorDialog() {
    Sandbox sandbox;
    // Starts from the real environment and replaces the parts the checks ask about, so the result
    // does not depend on the disks or programs of the test machine.
    TlxTransferEnvironment env = TlxTransferEnvironment::System();
    env.HostRunning = [] { return false; };
    env.TempFolder = [] { return std::string("/tmp-small/"); };
    // Ten bytes free for whatever path is asked, so both the temporary and the destination drive
    // are too small.
    env.Volumes.FreeSpaceBytes = [](const std::string&) { return std::int64_t{10}; };
    env.Volumes.FileSystemName = [](const std::string&) { return std::string("NTFS"); };
    // The environment must be complete before it is passed to the form.
    TForm_Main form(nullptr, env);
    WaitForSizes(form);
    TlxFileDialog::SetNextFileName(QString::fromStdString(sandbox / "out.lyprofile"));
    form.Button_DoExportClick();
    QCOMPARE(int(DialogRecorder::Log().size()), 1);
    const std::string& msg = DialogRecorder::Log()[0].msg;
    QCOMPARE(DialogRecorder::Log()[0].type, mtError);
    // rfind() with position 0 matches at the very start or not at all, so this is a starts-with
    // test. The amounts depend on the profiles and are not compared.
    QVERIFY(msg.rfind("Not enough space on the temporary drive.\r\nRequired: ", 0) == 0);
    // The second block follows the first after a blank line in the same message, and the count
    // above shows that there was just one dialog.
    QVERIFY(msg.find("Location: /tmp-small/\r\n\r\nNot enough space on the destination drive.") !=
            std::string::npos);
    QVERIFY(!form.IsBusy());
    // The refusal comes before a worker is started, so there is nothing to stop or wait for.
    QVERIFY(!form.WorkerRunning());
  }

  void ImportRefusalsAndArchivesThatCannotBeRead() {
    Sandbox sandbox;
    TForm_Main form;
    form.Button_TabSelect(&Control<TlxSpeedButton>(form, "Button_Import"));
    // A file that is not an archive: the list stays empty and Import cannot start.
    WriteFile(sandbox / "broken.lyprofile", "not a zip");
    TlxFileDialog::SetNextFileName(QString::fromStdString(sandbox / "broken.lyprofile"));
    form.Button_BrowseImportClick();
    // Copied from the optional, so the values stay as they were at this request.
    const TlxFileDialogRequest asked = *TlxFileDialog::LastRequest();
    QCOMPARE(asked.title, QStringLiteral("Select Profile Archive"));
    QCOMPARE(
        asked.filter,
        QStringLiteral("Lyrimo Profile Archive (*.lyprofile)|*.lyprofile|All Files (*.*)|*.*"));
    // Opening takes a name as it stands, so this dialog has no extension to add, unlike the save
    // dialog.
    QVERIFY(asked.defaultExtension.isEmpty());
    // Just the fixed beginning is compared; what follows is the reason given by the reader.
    QVERIFY(Control<TlxLabel>(form, "Label_ImportNotice")
                .text()
                .startsWith(QStringLiteral("Could not read archive: ")));
    QVERIFY(!Control<TlxLabel>(form, "Label_ImportNotice").isHidden());
    // A failed read leaves no manifest behind, so there is nothing from which an import could
    // start.
    QVERIFY(form.ImportManifest() == nullptr);
    QVERIFY(!Control<TlxButton>(form, "Button_DoImport").isEnabled());
    // Pressed anyway (Enter on the page): refused, nothing starts.
    form.Button_DoImportClick();
    // The refusal replaces the reading error in the same label.
    QCOMPARE(Control<TlxLabel>(form, "Label_ImportNotice").text(),
             QStringLiteral("No profiles selected for import."));
    QVERIFY(!form.IsBusy());
  }
};

// Provides main() with a QApplication, which the widgets need. The class with Q_OBJECT is defined
// in a source file, so the generated moc code has to be included after it.
QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
