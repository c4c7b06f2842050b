/*
 * Builds the message window from an icon and wrapped text above a strip of buttons, and sizes it
 * when it is shown. The caller sets the default result before SetButtons, because BuildGroup
 * compares each button with it while creating them. Showing the form runs SizeToMessage, which
 * grows the height to fit the text and then places the window. Buttons are positioned by hand, not
 * by a layout, so PlaceButtons runs after each group is built and whenever the strip is resized.
 */
#include "kit/MessageDlgForm.h"

#include <QEvent>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "kit/Button.h"
#include "kit/Glyph.h"
#include "kit/ImageCollection.h"
#include "kit/Label.h"
#include "kit/StyledLayout.h"

// Resources of a static library must be registered by name from outside any namespace.
static void InitKitResources() {
  Q_INIT_RESOURCE(kit);
}

namespace lx {

namespace {

// SizeToMessage calculates with the same numbers that the constructor gives the layouts, so a
// margin changed in one place only would make the computed height wrong.
constexpr int kButtonsHeight = 40;
constexpr int kButtonHeight = 25;
constexpr int kButtonWidth = 80;
constexpr int kButtonGap = 6;
constexpr int kButtonsPadLeft = 8;
constexpr int kButtonsPadTop = 7;
constexpr int kButtonsPadRight = 8;
constexpr int kTopPadding = 8;
constexpr int kIconSize = 36;
constexpr int kMessagePadLeft = 10;

// A resource that cannot be opened gives an empty array, not an error.
QByteArray ReadResource(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Under the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
// 4.
int RoundHalfEven(double v) {
  return static_cast<int>(std::nearbyint(v));
}

}  // namespace

TForm_MessageDlg::TForm_MessageDlg(QWidget* owner) : TlxForm(owner) {
  // Has to come before the ReadResource calls below, which open files from these resources.
  InitKitResources();
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kDesignedWidth, kDesignedHeight);

  // Filled before the icon is created, so the images exist by the time the icon refers to them by
  // name.
  images_ = new TlxImageCollection(QStringLiteral("ic_msgdlg"), this);
  for (const char* name : {"error", "information", "warning", "question"}) {
    images_->AddSvg(QString::fromLatin1(name),
                    ReadResource(QStringLiteral(":/lx/msgdlg/%1.svg").arg(QLatin1String(name))));
  }

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  panelTop_ = new TlxStyledLayout(QStringLiteral("lx.window.bk1.style"), this);
  panelTop_->setObjectName(QStringLiteral("Panel_Top"));
  auto* top = new QHBoxLayout(panelTop_);
  top->setContentsMargins(kTopPadding, kTopPadding, kTopPadding, kTopPadding);
  top->setSpacing(0);

  panelIcon_ = new QWidget(panelTop_);
  panelIcon_->setObjectName(QStringLiteral("Panel_Icon"));
  panelIcon_->setFixedWidth(kIconSize);
  auto* iconBox = new QVBoxLayout(panelIcon_);
  iconBox->setContentsMargins(0, 0, 0, 0);
  icon_ = new TlxGlyph(panelIcon_);
  icon_->setObjectName(QStringLiteral("Icon"));
  icon_->setFixedSize(kIconSize, kIconSize);
  icon_->PictureHelper().ScaleSize = true;
  icon_->PictureHelper().SetImageCollectionName(QStringLiteral("ic_msgdlg"));
  // The starting image, which mtCustom keeps because SetMsgType has no image for it.
  icon_->PictureHelper().SetImageName(QStringLiteral("question"));
  iconBox->addWidget(icon_, 0, Qt::AlignVCenter);
  top->addWidget(panelIcon_);

  panelMessage_ = new QWidget(panelTop_);
  panelMessage_->setObjectName(QStringLiteral("Panel_Message"));
  auto* msgBox = new QVBoxLayout(panelMessage_);
  msgBox->setContentsMargins(kMessagePadLeft, 0, 0, 0);
  labelMsg_ = new TlxLabel(panelMessage_);
  labelMsg_->setObjectName(QStringLiteral("Label_Msg"));
  labelMsg_->setWordWrap(true);
  labelMsg_->setTextFormat(Qt::PlainText);  // messages may quote paths and names verbatim
  labelMsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  msgBox->addWidget(labelMsg_, 0, Qt::AlignTop);
  // Takes up the spare height, so a short message stays at the top of the panel.
  msgBox->addStretch(1);
  top->addWidget(panelMessage_, 1);
  root->addWidget(panelTop_, 1);

  panelButtons_ = new TlxStyledLayout(QStringLiteral("lx.buttonbar.style"), this);
  panelButtons_->setObjectName(QStringLiteral("Panel_Buttons"));
  panelButtons_->setFixedHeight(kButtonsHeight);
  // The strip gets its real width only from the layout, and the right group is measured from that
  // edge, so its resize events have to be seen here.
  panelButtons_->installEventFilter(this);
  root->addWidget(panelButtons_);

  // Sizing waits for the show because the message and its font can still change until then.
  connect(this, &TlxForm::OnShow, this, [this] { SizeToMessage(); });
}

// Deleting the collection here also takes it off the window's list of children, so QObject does
// not delete it a second time.
TForm_MessageDlg::~TForm_MessageDlg() {
  // The icon hides itself when its collection goes; let that happen while the window is whole.
  delete images_;
}

QString TForm_MessageDlg::Msg() const {
  return labelMsg_->text();
}
void TForm_MessageDlg::SetMsg(const QString& msg) {
  labelMsg_->setText(msg);
}

QString TForm_MessageDlg::IconImageName() const {
  return icon_->PictureHelper().ImageName();
}

void TForm_MessageDlg::SetMsgType(TMsgDlgType type) {
  msgType_ = type;
  const char* image = nullptr;
  switch (type) {
    case mtWarning:
      image = "warning";
      break;
    case mtError:
      image = "error";
      break;
    case mtInformation:
      image = "information";
      break;
    case mtConfirmation:
      image = "question";
      break;
    default:
      break;  // the designed image stays
  }
  if (image != nullptr) icon_->PictureHelper().SetImageName(QString::fromLatin1(image));
}

void TForm_MessageDlg::SetButtons(const TlxVarArray& leftButtons, const TlxVarArray& rightButtons) {
  BuildGroup(leftButtons, true);
  BuildGroup(rightButtons, false);
  bool hasDefault = false;
  // Looks through both groups, since the default button may be on either side.
  for (const auto* group : {&left_, &right_}) {
    for (TlxButton* b : *group) hasDefault = hasDefault || b->Default();
  }
  // A dialog with one button only tells something: Escape closes it with that button, as a
  // Windows message box with OK alone does.
  if (left_.size() + right_.size() == 1) (left_.empty() ? right_ : left_).front()->SetCancel(true);
  // Without a default button no button is focused: the window keeps focus itself, so that Qt
  // does not hand it to the first button when the window becomes active.
  if (!hasDefault) setFocus(Qt::OtherFocusReason);
}

void TForm_MessageDlg::BuildGroup(const TlxVarArray& list, bool leftSide) {
  std::vector<TlxButton*>& group = leftSide ? left_ : right_;
  // The old buttons are destroyed at once, so a group must not be rebuilt from within a click on
  // one of its own buttons.
  for (TlxButton* b : group) delete b;
  group.clear();

  int widest = 0;
  const std::vector<TlxDlgButton> pairs = VarArrayToButtons(list);
  for (const TlxDlgButton& pair : pairs) {
    auto* b = new TlxButton(QString::fromStdString(pair.caption), panelButtons_);
    b->SetTag(pair.result);
    b->SetModalResult(pair.result);
    if (pair.result == defaultResult_) {
      b->SetDefault(true);
      b->setFocus(Qt::OtherFocusReason);
    }
    if (pair.result == mrCancel) b->SetCancel(true);
    // Measured as displayed, without the ampersand that marks the shortcut, plus 20 pixels of
    // room. A caption of 50 pixels needs 70 and gets the minimum of 80; one of 75 gets 95.
    const int caption = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() + 20;
    const int width = std::max(kButtonWidth, caption);
    widest = std::max(widest, width);
    b->resize(width, kButtonHeight);
    b->show();
    group.push_back(b);
  }
  // Every button of a group takes the widest width, so 80 and 95 both become 95. The other group
  // keeps its own width.
  for (TlxButton* b : group) b->resize(widest, kButtonHeight);
  PlaceButtons();
}

void TForm_MessageDlg::PlaceButtons() {
  int x = kButtonsPadLeft;
  for (TlxButton* b : left_) {
    b->move(x, kButtonsPadTop);
    x += b->width() + kButtonGap;
  }
  // The right group is laid out backwards from the right edge, which keeps the last entry of the
  // list outermost. In a strip 463 wide, two buttons of 80 start from 455: the last lands at 375
  // and the one before it at 289.
  x = panelButtons_->width() - kButtonsPadRight;
  for (auto it = right_.rbegin(); it != right_.rend(); ++it) {
    x -= (*it)->width();
    (*it)->move(x, kButtonsPadTop);
    x -= kButtonGap;
  }
}

bool TForm_MessageDlg::eventFilter(QObject* watched, QEvent* e) {
  // Only reacts to the resize; the event still goes on to the strip through the base class result.
  if (watched == panelButtons_ && e->type() == QEvent::Resize) PlaceButtons();
  return TlxForm::eventFilter(watched, e);
}

void TForm_MessageDlg::SizeToMessage() {
  // At the designed 463 x 95 this leaves 39 pixels for the text panel and 401 for the label's
  // width.
  const int panelHeight = height() - kButtonsHeight - 2 * kTopPadding;
  const int labelWidth = width() - 2 * kTopPadding - kIconSize - kMessagePadLeft;
  const int labelHeight = labelMsg_->heightForWidth(labelWidth);
  const double fontSize = QFontInfo(labelMsg_->font()).pixelSize();
  // Adds one font size of air below the text and never goes under the present panel height, so the
  // window grows but does not shrink. A label 48 high with a 14 pixel font needs 62, which makes
  // the window 95 + 62 - 39 = 118. Showing it again with the same text finds a panel of 62 and
  // changes nothing.
  const double need = std::max(labelHeight + fontSize, double(panelHeight));
  setFixedHeight(RoundHalfEven(height() + need - panelHeight));

  // Placement comes after the height is set, because both branches centre with the final height().
  // With neither the flag nor a parent, the position is left alone.
  if (centreOnScreen_) {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) {
      const QRect area = primary->availableGeometry();
      // The area's own left and top are added because the available part of a screen need not
      // start at 0, for instance beside a docked taskbar.
      move(RoundHalfEven(area.left() + (area.width() - width()) / 2.0),
           RoundHalfEven(area.top() + (area.height() - height()) / 2.0));
    }
  } else if (QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr) {
    // Centres on the owner's whole frame, title bar included.
    const QRect o = owner->frameGeometry();
    move(o.left() + (o.width() - width()) / 2, o.top() + (o.height() - height()) / 2);
  }
}

}  // namespace lx
