// The window's controls as designed: texts, docking, sizes and styles. Behaviour lives in the
// other MainForm files.
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "MainForm.h"
#include "ProgramIcon.h"
#include "kit/Button.h"
#include "kit/CheckBox.h"
#include "kit/ComboBox.h"
#include "kit/Edit.h"
#include "kit/Glyph.h"
#include "kit/ImageCollection.h"
#include "kit/Label.h"
#include "kit/ProgressBar.h"
#include "kit/ScrollBox.h"
#include "kit/SpeedButton.h"
#include "kit/StyledLayout.h"
#include "kit/TabControl.h"

// Resources of a static library are registered by name from outside any namespace.
static void InitKitResources() {
  // The macro declares the registration function and calls it. Inside a namespace that declaration
  // would name a different function and the program would not link; without the call a linker may
  // drop the resources, and paths under :/lx would not open.
  Q_INIT_RESOURCE(kit);
}

namespace lx {

namespace {

// Registers the resources before each read, so it does not matter which caller comes first. A file
// that cannot be opened gives an empty array and no error.
QByteArray ReadKitResource(const QString& path) {
  InitKitResources();
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Giving the parent to the constructor installs the layout on that widget, so call this once per
// widget: Qt refuses a second layout. Spacing is zero, so gaps in a column come from margins,
// fixed heights or an explicit addSpacing.
QVBoxLayout* Column(QWidget* parent, int left, int top, int right, int bottom) {
  auto* layout = new QVBoxLayout(parent);
  layout->setContentsMargins(left, top, right, bottom);
  layout->setSpacing(0);
  return layout;
}

QHBoxLayout* Row(QWidget* parent) {
  auto* layout = new QHBoxLayout(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

template <class T>
T* Named(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// Builds the control without a parent, as the control builders below do. It gets its parent, and
// with it an owner that deletes it, when it is added to a layout that belongs to a widget. A null
// style leaves the look the control was created with.
TlxStyledLayout* Layout(const char* name, const char* style = nullptr) {
  auto* layout = Named(new TlxStyledLayout(), name);
  if (style) layout->SetStyleLookup(QString::fromLatin1(style));
  return layout;
}

// Labels show engine texts (messages with paths and names) exactly as they are, never as markup.
TlxLabel* Label(const char* name, const QString& text) {
  auto* label = Named(new TlxLabel(text), name);
  label->setTextFormat(Qt::PlainText);
  return label;
}

TlxCheckBox* CheckBox(const char* name, const QString& text) {
  auto* box = Named(new TlxCheckBox(text), name);
  box->CheckedNoChange(true);  // every box of the window starts checked
  return box;
}

// A read-only path edit that only its Browse button fills.
TlxEdit* PathEdit(const char* name, const QString& prompt) {
  auto* edit = Named(new TlxEdit(), name);
  edit->setReadOnly(true);
  edit->setEnabled(false);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->SetTextPrompt(prompt);
  // A screen reader cannot reach a disabled edit's text any other way: its name says the chosen
  // path, or what to do while there is none.
  edit->setAccessibleName(prompt);
  // The prompt is captured by value, because the parameter is gone when the signal fires. The edit
  // is also the connection's context, so the connection ends with it. Clearing the text brings the
  // prompt back as the accessible name.
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, prompt](const QString& text) {
    edit->setAccessibleName(text.isEmpty() ? prompt : text);
  });
  return edit;
}

TlxButton* Button(const char* name, const QString& text, int height) {
  auto* button = Named(new TlxButton(text), name);
  button->setFixedHeight(height);
  return button;
}

// "Save to:" over the edit, with Browse on its right.
TlxStyledLayout* PathBlock(const char* layoutName, int height, TlxLabel* caption, TlxEdit* edit,
                           TlxButton* browse) {
  auto* block = Layout(layoutName);
  block->setFixedHeight(height);
  auto* column = Column(block, 0, 0, 0, 0);
  column->addWidget(caption);
  // This line layout starts without a parent. Its edit and button become children of the block
  // when addLayout puts it into the column.
  auto* line = new QHBoxLayout();
  line->setSpacing(0);
  browse->setFixedWidth(90);
  // Browse keeps its 90 and the edit takes the rest. At the design width of 500, with page margins
  // of 20 on each side, that is 460 - 90 = 370.
  line->addWidget(edit, 1);
  line->addWidget(browse);
  column->addLayout(line, 1);
  return block;
}

// The list area: heading, Select All box indented by 8, and the bordered frame the list fills.
TlxStyledLayout* SelectionBlock(const char* layoutName, TlxLabel* heading, TlxCheckBox* selectAll,
                                TlxStyledLayout* scrollFrame) {
  auto* block = Layout(layoutName, "lx.empty.style");
  auto* column = Column(block, 0, 0, 0, 0);
  column->addWidget(heading);
  auto* indent = new QHBoxLayout();
  indent->setContentsMargins(8, 0, 0, 0);
  indent->addWidget(selectAll);
  column->addLayout(indent);
  scrollFrame->SetStyleLookup(QStringLiteral("lx.border.style"));
  // The margin of 1 on each side keeps the list off the frame's border. The column holds no widget
  // yet; the list is not created here.
  Column(scrollFrame, 1, 1, 1, 1);
  column->addWidget(scrollFrame, 1);
  return block;
}

// Keeps what is docked to the bottom at the bottom while the client control is hidden.
void AddBottomSpacer(QVBoxLayout* column) {
  // With a stretch factor of 0 the spacer gets no height while a visible neighbour has a factor of
  // 1. When that neighbour is hidden, as ClearImportList does with Layout_Import_Selection, the
  // spacer expands in its place and the controls below do not move.
  column->addStretch(0);
}

}  // namespace

// Builds the widget tree from the outside in: header, tab bar and content in one column, then the
// three pages. It must run before ConnectKeys, FillExportList and other code that uses the control
// members, which are null until then.
void TForm_Main::BuildDesign() {
  setWindowTitle(QString::fromLatin1(kDesignCaption));
  // Drawn once for every window of the program, the message dialogs included; the window takes
  // it from the application.
  if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(ProgramIcon());
  // The window may shrink from 500 to 400 in width, but only from 452 to 450 in height.
  resize(kClientWidth, kClientHeight);
  setMinimumSize(kMinWidth, kMinHeight);
  auto* root = Column(this, 0, 0, 0, 0);

  Layout_Header = Layout("Layout_Header", "lx.window.bk1.style");
  Layout_Header->setFixedHeight(80);
  auto* header = Column(Layout_Header, 20, 16, 20, 8);
  Label_Title = Label("Label_Title", QStringLiteral("Lyrimo Profile Transfer"));
  Label_Title->SetStyleLookup(QStringLiteral("lx.label.semibold.style"));
  Label_Title->SetFontSize(18);
  Label_Description = Label("Label_Description", QString());
  Label_Description->SetWordWrap(true);
  Label_Description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  header->addWidget(Label_Title);
  header->addWidget(Label_Description, 1);
  root->addWidget(Layout_Header);

  Panel_TabButtons = Layout("Panel_TabButtons", "lx.tabbar.3.style");
  Panel_TabButtons->setFixedHeight(34);
  auto* tabs = Row(Panel_TabButtons);
  // Replaces the zero margins set by Row: 3 above plus a button height of 31 fills the bar's 34
  // exactly, so these three numbers change together.
  tabs->setContentsMargins(0, 3, 0, 0);
  Button_Export = Named(new TlxSpeedButton(QStringLiteral("Export Profiles")), "Button_Export");
  Button_Import = Named(new TlxSpeedButton(QStringLiteral("Import Profiles")), "Button_Import");
  for (TlxSpeedButton* tab : {Button_Export, Button_Import}) {
    tab->setFixedSize(130, 31);
    tab->SetGroupName(QStringLiteral("TabButtons"));
    tab->SetStaysSelected(true);
    tab->SetStyleLookup(QStringLiteral("lx.tabbarbutton.3.style"));
    tabs->addWidget(tab);
  }
  tabs->addStretch(1);
  Button_Export->SetIsSelected(true);
  root->addWidget(Panel_TabButtons);

  Layout_Content = Layout("Layout_Content", "lx.window.bk2.style");
  TabControl_Main = Named(new TlxTabControl(), "TabControl_Main");
  Column(Layout_Content, 0, 0, 0, 0)->addWidget(TabControl_Main);
  // The only stretch in the root column: at the design size the content gets 452 - 80 - 34 = 338
  // in height, and further window height goes to it.
  root->addWidget(Layout_Content, 1);

  TabItem_Export = BuildExportPage();
  TabItem_Import = BuildImportPage();
  TabItem_Progress = BuildProgressPage();
  // The order matters: export and import come first and second, as their values 0 and 1 in
  // TlxMode, and the progress page is page 2.
  TabControl_Main->AddPage(TabItem_Export);
  TabControl_Main->AddPage(TabItem_Import);
  TabControl_Main->AddPage(TabItem_Progress);
}

QWidget* TForm_Main::BuildExportPage() {
  auto* page = Named(new QWidget(), "TabItem_Export");
  Layout_Export = Layout("Layout_Export");
  Column(page, 0, 0, 0, 0)->addWidget(Layout_Export);
  auto* column = Column(Layout_Export, 20, 8, 20, 8);

  Label_ProfilesHeader =
      Label("Label_ProfilesHeader", QStringLiteral("Select profiles to export:"));
  Label_ProfilesHeader->SetStyleLookup(QStringLiteral("lx.label.semibold.style"));
  CheckBox_SelectAllExport = CheckBox("CheckBox_SelectAllExport", QStringLiteral("Select All"));
  Layout_Export_Selection_Scroll = Layout("Layout_Export_Selection_Scroll");
  Layout_Export_Selection =
      SelectionBlock("Layout_Export_Selection", Label_ProfilesHeader, CheckBox_SelectAllExport,
                     Layout_Export_Selection_Scroll);
  column->addWidget(Layout_Export_Selection, 1);
  AddBottomSpacer(column);

  Label_ExportNotice = Label("Label_ExportNotice", QString());
  Label_ExportNotice->SetWordWrap(true);
  // A hidden widget takes no room in the layout, so the notice costs no height until it is shown.
  Label_ExportNotice->hide();
  column->addWidget(Label_ExportNotice);
  Label_ExportTotalSize =
      Label("Label_ExportTotalSize", QStringLiteral("Total selected: Calculating..."));
  column->addWidget(Label_ExportTotalSize);
  CheckBox_IncludeResources =
      CheckBox("CheckBox_IncludeResources", QStringLiteral("Include media resources"));
  column->addWidget(CheckBox_IncludeResources);

  Label_Destination = Label("Label_Destination", QStringLiteral("Save to:"));
  Edit_ExportPath =
      PathEdit("Edit_ExportPath", QStringLiteral("Click Browse to choose export file name."));
  Button_BrowseExport = Button("Button_BrowseExport", QStringLiteral("Browse..."), 30);
  Layout_ExportDest =
      PathBlock("Layout_ExportDest", 66, Label_Destination, Edit_ExportPath, Button_BrowseExport);
  column->addWidget(Layout_ExportDest);

  Button_DoExport = Button("Button_DoExport", QStringLiteral("Export"), 30);
  Button_DoExport->SetDefault(true);
  column->addWidget(Button_DoExport);
  return page;
}

QWidget* TForm_Main::BuildImportPage() {
  auto* page = Named(new QWidget(), "TabItem_Import");
  Layout_Import = Layout("Layout_Import");
  Column(page, 0, 0, 0, 0)->addWidget(Layout_Import);
  auto* column = Column(Layout_Import, 20, 8, 20, 8);

  Label_Source = Label("Label_Source", QStringLiteral("Select .lyprofile file:"));
  Edit_ImportPath =
      PathEdit("Edit_ImportPath", QStringLiteral("Click Browse to select profile archive."));
  Button_BrowseImport = Button("Button_BrowseImport", QStringLiteral("Browse..."), 30);
  Layout_ImportSource =
      PathBlock("Layout_ImportSource", 65, Label_Source, Edit_ImportPath, Button_BrowseImport);
  column->addWidget(Layout_ImportSource);

  Label_ImportProfiles = Label("Label_ImportProfiles", QStringLiteral("Profiles in archive:"));
  CheckBox_SelectAllImport = CheckBox("CheckBox_SelectAllImport", QStringLiteral("Select All"));
  Layout_Import_Selection_Scroll = Layout("Layout_Import_Selection_Scroll");
  Layout_Import_Selection =
      SelectionBlock("Layout_Import_Selection", Label_ImportProfiles, CheckBox_SelectAllImport,
                     Layout_Import_Selection_Scroll);
  column->addWidget(Layout_Import_Selection, 1);
  AddBottomSpacer(column);

  Label_ImportNotice = Label("Label_ImportNotice", QString());
  Label_ImportNotice->SetWordWrap(true);
  Label_ImportNotice->hide();
  column->addWidget(Label_ImportNotice);
  // Empty until an archive is read: RenderSelection fills it with the import total and
  // ClearImportList empties it again.
  Label_ImportTotalSize = Label("Label_ImportTotalSize", QString());
  column->addWidget(Label_ImportTotalSize);
  Label_ImportTarget = Label("Label_ImportTarget", QStringLiteral("Import as Lyrimo version:"));
  column->addWidget(Label_ImportTarget);
  ComboBox_TargetVersion = Named(new TlxComboBox(), "ComboBox_TargetVersion");
  ComboBox_TargetVersion->setFixedHeight(28);
  // Screen readers name the box by its label and read the chosen version as its value.
  ComboBox_TargetVersion->setAccessibleName(Label_ImportTarget->text());
  column->addWidget(ComboBox_TargetVersion);

  Button_DoImport = Button("Button_DoImport", QStringLiteral("Import"), 30);
  Button_DoImport->SetDefault(true);
  column->addWidget(Button_DoImport);
  return page;
}

// The run's area and the result's area share this page, each with stretch 1, so whichever is shown
// alone fills it. IsBusy answers from whether Layout_Progress is hidden, so showing or hiding that
// layout also decides whether GoToMode may switch pages.
QWidget* TForm_Main::BuildProgressPage() {
  auto* page = Named(new QWidget(), "TabItem_Progress");
  auto* column = Column(page, 0, 0, 0, 0);

  Layout_Progress = Layout("Layout_Progress");
  auto* progress = Column(Layout_Progress, 20, 20, 20, 20);
  Label_Status = Label("Label_Status", QStringLiteral("Starting..."));
  Label_Status->setFixedHeight(16);
  Label_Status->SetWordWrap(false);
  // A long status (a deep path) is clipped rather than widening the window.
  Label_Status->setMinimumWidth(1);
  Label_Status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  progress->addWidget(Label_Status);
  progress->addSpacing(8);
  ProgressBar_Main = Named(new TlxProgressBar(), "ProgressBar_Main");
  ProgressBar_Main->setOrientation(Qt::Horizontal);
  ProgressBar_Main->setRange(0, 100);
  ProgressBar_Main->setFixedHeight(20);
  progress->addWidget(ProgressBar_Main);
  progress->addSpacing(12);
  Button_Cancel = Button("Button_Cancel", QStringLiteral("Cancel"), 26);
  Button_Cancel->SetCancel(true);
  progress->addWidget(Button_Cancel);
  // The parts above add up to 16 + 8 + 20 + 12 + 26 = 82 in height; the stretch keeps them
  // together at the top of the page.
  progress->addStretch(1);
  column->addWidget(Layout_Progress, 1);
  AddBottomSpacer(column);

  // After a run the result fills the page: an icon that tells success from failure at a glance,
  // the outcome with what was done, and the way back to the page the run started from.
  Layout_StatusResult = Layout("Layout_StatusResult");
  Layout_StatusResult->setMinimumHeight(60);
  Layout_StatusResult->hide();
  auto* result = Column(Layout_StatusResult, 20, 20, 20, 20);
  ScrollBox_Result = Named(new TlxScrollBox(), "ScrollBox_Result");
  ScrollBox_Result->SetStyleLookup(QStringLiteral("lx.scrollbox.empty.style"));
  ScrollBox_Result->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The box takes no focus, so the focus can stay on Back; eventFilter catches the scrolling keys
  // there and ScrollSummary moves this box's bar.
  ScrollBox_Result->setFocusPolicy(Qt::NoFocus);
  auto* line = new QHBoxLayout(ScrollBox_Result->Content());
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(12);
  // The form owns the collection. The glyph below refers to it by the name ic_result, so the two
  // strings must stay the same.
  FResultIcons = new TlxImageCollection(QStringLiteral("ic_result"), this);
  // Each name serves twice, as the picture's key and as its file name: error is read from
  // :/lx/msgdlg/error.svg.
  for (const char* name : {"error", "information", "warning"}) {
    FResultIcons->AddSvg(
        QString::fromLatin1(name),
        ReadKitResource(QStringLiteral(":/lx/msgdlg/%1.svg").arg(QLatin1String(name))));
  }
  Image_Result = Named(new TlxGlyph(), "Image_Result");
  Image_Result->setFixedSize(32, 32);
  Image_Result->PictureHelper().ScaleSize = true;
  Image_Result->PictureHelper().SetImageCollectionName(QStringLiteral("ic_result"));
  Image_Result->PictureHelper().SetImageName(QStringLiteral("information"));
  // Without the top alignment the icon would sit halfway down a long summary instead of beside its
  // first line.
  line->addWidget(Image_Result, 0, Qt::AlignTop);
  Label_Result = Label("Label_Result", QString());
  Label_Result->SetWordWrap(true);
  Label_Result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label_Result->setTextInteractionFlags(Qt::TextSelectableByMouse);
  line->addWidget(Label_Result, 1);
  result->addWidget(ScrollBox_Result, 1);
  Button_ResultBack = Button("Button_ResultBack", QString(), 30);
  // The only way on from here: Enter and Escape both press it.
  Button_ResultBack->SetDefault(true);
  Button_ResultBack->SetCancel(true);
  // Hidden in its own right: showing Layout_StatusResult does not bring the button back, it needs
  // a show of its own.
  Button_ResultBack->hide();
  result->addWidget(Button_ResultBack);
  column->addWidget(Layout_StatusResult, 1);
  return page;
}

}  // namespace lx
