// Renders each message-dialog type and a sample of every kit control in the dark palette to PNG
// files, so that a person can look at the kit without running the program.
#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdio>

#include "Screenshots.h"
#include "kit/Button.h"
#include "kit/CheckBox.h"
#include "kit/ComboBox.h"
#include "kit/Edit.h"
#include "kit/Form.h"
#include "kit/InterfaceColor.h"
#include "kit/Label.h"
#include "kit/MessageDlgForm.h"
#include "kit/MessageDlgQt.h"
#include "kit/MessageManager.h"
#include "kit/ProgressBar.h"
#include "kit/ScrollBox.h"
#include "kit/SpeedButton.h"
#include "kit/Style.h"
#include "kit/StyledLayout.h"

using namespace lx;
using lx::test::SaveScreenshot;

namespace {

// Set once in main before the first picture; both Shoot functions read it.
QString g_out;  // where the pictures go

// Shows one dialog without a user: the hook receives the dialog, saves its picture and supplies
// the answer. The result starts as false, so a dialog that never reaches the hook counts as a
// failure too.
bool ShootDialog(const QString& name, const std::string& msg, TMsgDlgType type,
                 TMsgDlgButtons buttons, const TlxVarArray* left = nullptr) {
  bool ok = false;
  TlxMessageDlgQt::SetAnswerHook([&](TForm_MessageDlg& dlg) {
    ok = SaveScreenshot(dlg, g_out, name);
    // The same answer serves dialogs that have no OK button, such as Yes/No/Cancel, because the
    // result of the call is not used.
    return mrOk;
  });
  // The extended call takes both button groups as arrays, so the button set for the other group is
  // converted first.
  if (left != nullptr) {
    lxMessageDlgEx("Application Message", msg, type, *left,
                   TlxMessageDlg::ButtonsToVarArray(buttons), 0, mrOk);
  } else {
    lxMessageDlg(msg, type, buttons, 0, mrOk);
  }
  // The hook refers to local variables of this function and must be gone before they are.
  TlxMessageDlgQt::SetAnswerHook(nullptr);
  return ok;
}

// Builds one window with a sample of each control and saves it, then saves the open list of the
// combo box. Qt gives the widgets placed in the layouts a parent inside the form, so they are
// destroyed with it at the end.
bool ShootControls() {
  TlxForm form;
  form.setWindowTitle(QStringLiteral("Kit controls"));
  form.resize(520, 520);
  auto* root = new QVBoxLayout(&form);
  root->setContentsMargins(0, 0, 0, 0);
  // With no margins and no spacing, the header, tab strip and content backgrounds meet without
  // gaps.
  root->setSpacing(0);

  auto* header = new TlxStyledLayout(QStringLiteral("lx.window.bk1.style"));
  auto* hl = new QVBoxLayout(header);
  hl->setContentsMargins(20, 16, 20, 8);
  auto* title = new TlxLabel(QStringLiteral("Lyrimo Profile Transfer"));
  title->SetStyleLookup(QStringLiteral("lx.label.semibold.style"));
  QFont tf = title->font();
  tf.setPixelSize(18);
  title->setFont(tf);
  hl->addWidget(title);
  hl->addWidget(new TlxLabel(QStringLiteral("A label in the window text colour.")));
  root->addWidget(header);

  auto* tabs = new TlxStyledLayout(QStringLiteral("lx.tabbar.3.style"));
  tabs->setFixedHeight(34);
  auto* tl = new QHBoxLayout(tabs);
  // The top margin of 3 leaves 31 of the 34 pixels, exactly the height of the tab buttons.
  tl->setContentsMargins(0, 3, 0, 0);
  tl->setSpacing(0);
  for (const char* caption : {"Export Profiles", "Import Profiles"}) {
    auto* b = new TlxSpeedButton(QString::fromLatin1(caption));
    b->SetStyleLookup(QStringLiteral("lx.tabbarbutton.3.style"));
    b->setFixedSize(130, 31);
    b->SetGroupName(QStringLiteral("TabButtons"));
    b->SetStaysSelected(true);
    tl->addWidget(b);
    // The count is 1 only right after the first button was added, so the first tab is the selected
    // one.
    if (tl->count() == 1) b->SetIsSelected(true);
  }
  // The two tabs take 260 pixels; the stretch absorbs the rest and keeps them at the left.
  tl->addStretch(1);
  root->addWidget(tabs);

  auto* content = new TlxStyledLayout(QStringLiteral("lx.window.bk2.style"));
  auto* cl = new QVBoxLayout(content);
  cl->setContentsMargins(20, 8, 20, 8);
  auto* checked = new TlxCheckBox(QStringLiteral("Checked"));
  checked->SetIsChecked(true);
  auto* grayed = new TlxCheckBox(QStringLiteral("Grayed"));
  // The grayed state is a third one that the bool of SetIsChecked cannot express.
  grayed->StateNoChange(cbGrayed);
  auto* unchecked = new TlxCheckBox(QStringLiteral("Unchecked"));
  auto* disabled = new TlxCheckBox(QStringLiteral("Disabled (stored checked)"));
  disabled->SetIsChecked(true);
  disabled->setEnabled(false);
  for (QWidget* w : {static_cast<QWidget*>(checked), static_cast<QWidget*>(grayed),
                     static_cast<QWidget*>(unchecked), static_cast<QWidget*>(disabled)}) {
    cl->addWidget(w);
  }

  auto* frame = new TlxStyledLayout(QStringLiteral("lx.border.style"));
  auto* fl = new QVBoxLayout(frame);
  // One pixel on each side keeps the rim of the frame from being covered by the scroll box.
  fl->setContentsMargins(1, 1, 1, 1);
  auto* scroll = new TlxScrollBox;
  scroll->setFixedHeight(90);
  auto* sl = new QVBoxLayout(scroll->Content());
  // Eight rows in a box 90 pixels high would get about 11 pixels each, so the content is meant to
  // overflow and need scrolling.
  for (int i = 0; i < 8; ++i) sl->addWidget(new TlxLabel(QStringLiteral("Scroll row %1").arg(i)));
  fl->addWidget(scroll);
  cl->addWidget(frame);

  // This field stays empty so that its prompt can be seen; the second one shows real text.
  auto* edit = new TlxEdit;
  edit->SetTextPrompt(QStringLiteral("Click Browse to choose export file name."));
  auto* edit2 = new TlxEdit;
  edit2->SetText(QStringLiteral("C:\\Users\\Public\\Profiles.lyprofile"));
  auto* row = new QHBoxLayout;
  row->addWidget(edit, 1);
  row->addWidget(new TlxButton(QStringLiteral("Browse...")));
  cl->addLayout(row);
  cl->addWidget(edit2);

  auto* combo = new TlxComboBox;
  combo->SetItems({QStringLiteral("Lyrimo 7"), QStringLiteral("Lyrimo 8")});
  combo->SetItemIndex(1);
  combo->setFixedHeight(28);
  cl->addWidget(combo);

  auto* bar = new TlxProgressBar;
  bar->setValue(60);
  bar->setFixedHeight(20);
  cl->addWidget(bar);

  auto* buttons = new QHBoxLayout;
  auto* normal = new TlxButton(QStringLiteral("Normal"));
  auto* selected = new TlxButton(QStringLiteral("Selected"));
  selected->SetStaysSelected(true);
  selected->SetIsSelected(true);
  auto* off = new TlxButton(QStringLiteral("Disabled"));
  off->setEnabled(false);
  auto* focused = new TlxButton(QStringLiteral("Focused"));
  for (auto* b : {normal, selected, off, focused}) {
    b->setFixedSize(90, 30);
    buttons->addWidget(b);
  }
  cl->addLayout(buttons);
  cl->addStretch(1);
  root->addWidget(content, 1);

  form.show();
  // A widget can take the focus only in an active window, so the form is shown and activated
  // first. Processing the events then lets layout, focus and painting settle before the picture is
  // taken.
  QApplication::setActiveWindow(&form);
  focused->setFocus();
  QCoreApplication::processEvents();
  bool ok = SaveScreenshot(form, g_out, QStringLiteral("controls"));

  // The list is opened only after the first picture, which therefore shows the combo box closed.
  combo->DropDown();
  QCoreApplication::processEvents();
  // Without a popup the result stays as it was. The save stands before the && so that it also runs
  // when the first picture failed.
  if (QWidget* popup = combo->Popup())
    ok = SaveScreenshot(*popup, g_out, QStringLiteral("combobox-dropdown")) && ok;
  combo->CancelPopup();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // This check needs the application object, and it ends the run before any picture without
  // readable text is written.
  if (QFontDatabase::families().isEmpty()) {
    std::fprintf(stderr, "no font available to Qt; install fonts-dejavu-core\n");
    return 1;
  }
  g_out = test::ScreenshotFolder(argc, argv);

  // Style, dark palette and dialog registration all come before the first widget is made, so every
  // picture is drawn with them.
  TlxStyle::Install();
  SetInterfaceColor(true);
  TlxMessageManager::Default().SendMessage(TlxInterfaceColorChangedMessage{});
  TlxMessageDlgQt::Register();

  bool ok = true;
  // The call stands on the left of the &&, so one failed picture does not skip the later ones, yet
  // still makes the exit code 1.
  ok = ShootDialog(QStringLiteral("dialog-error"), "Export failed: the destination is full.",
                   mtError, {mbOK}) &&
       ok;
  ok = ShootDialog(QStringLiteral("dialog-warning"),
                   "Lyrimo is running. Please close Lyrimo before exporting profiles.", mtWarning,
                   {mbOK}) &&
       ok;
  ok = ShootDialog(QStringLiteral("dialog-information"), "Export complete.", mtInformation,
                   {mbOK}) &&
       ok;
  ok = ShootDialog(QStringLiteral("dialog-confirmation"), "Replace the existing file?",
                   mtConfirmation, {mbYes, mbNo, mbCancel}) &&
       ok;
  ok = ShootDialog(QStringLiteral("dialog-custom"), "A custom message keeps the question icon.",
                   mtCustom, {mbOK}) &&
       ok;
  // Blank lines and a long paragraph make the dialog show how it breaks and fits text.
  std::string longMsg =
      "There is not enough free space on the destination drive.\r\n\r\nThe archive may need more "
      "room than is left. Free some space on the drive or choose another destination, then try "
      "the export again. Profiles with many media files can take several gigabytes.";
  ok = ShootDialog(QStringLiteral("dialog-long-message"), longMsg, mtWarning, {mbOK}) && ok;
  // Passing this array makes ShootDialog take the extended call, with this group on one side and
  // the button set on the other.
  const TlxVarArray left = {std::string("Details..."), 100};
  ok = ShootDialog(QStringLiteral("dialog-two-groups"), "Left and right button groups.",
                   mtInformation, {mbYesToAll, mbNoToAll, mbCancel}, &left) &&
       ok;
  ok = ShootControls() && ok;
  return ok ? 0 : 1;
}
