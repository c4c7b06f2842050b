/*
 * Builds one list row around a check box and keeps the box's caption fitted to the width it has.
 * The row holds the head and tail whole, and FitText derives the caption, tooltip and accessible
 * name from them, so it must run whenever the text, the box's size or its font changes: the
 * constructor, SetText and the event filter see to that. The ticked state lives in the check box
 * alone.
 */
#include "ProfileItemFrame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <algorithm>

#include "kit/CheckBox.h"

namespace lx {

namespace {

// Every row ever made gets a name of its own, across both lists and every refill.
int NextRowNumber() {
  static int counter = 0;
  return counter++;
}

}  // namespace

TFrame_ProfileItem::TFrame_ProfileItem(QWidget* owner, std::int32_t dataIndex, const QString& head,
                                       const QString& tail, std::function<void()> onChange)
    : QWidget(owner), FDataIndex(dataIndex), FHead(head), FTail(tail) {
  setObjectName(QStringLiteral("ProfileItem") + QString::number(NextRowNumber()));
  // The row's own 22 pixels plus its margin of 1 above and below.
  resize(kDesignWidth, kDesignHeight + 2);
  setFixedHeight(kDesignHeight + 2);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 1, 0, 1);
  layout->setSpacing(0);
  CheckBox_Profile = new TlxCheckBox(this);
  CheckBox_Profile->setObjectName(QStringLiteral("CheckBox_Profile"));
  // The box takes the row's width, whatever its caption would like: the caption is fitted to it.
  CheckBox_Profile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  CheckBox_Profile->installEventFilter(this);
  layout->addWidget(CheckBox_Profile);
  FitText();
  // Set before the change signal is connected, so this first tick cannot reach onChange.
  CheckBox_Profile->CheckedNoChange(true);
  if (onChange) {
    connect(CheckBox_Profile, &TlxCheckBox::OnChange, this,
            [onChange = std::move(onChange)] { onChange(); });
  }
}

bool TFrame_ProfileItem::IsChecked() const {
  return CheckBox_Profile->IsChecked();
}

void TFrame_ProfileItem::SetIsChecked(bool checked) {
  CheckBox_Profile->SetIsChecked(checked);
}

void TFrame_ProfileItem::SetText(const QString& head, const QString& tail) {
  if (head == FHead && tail == FTail) return;
  FHead = head;
  FTail = tail;
  FitText();
}

QString TFrame_ProfileItem::ShownText() const {
  return CheckBox_Profile->Text();
}

bool TFrame_ProfileItem::eventFilter(QObject* watched, QEvent* event) {
  // Watches the box rather than the row, because the box's caption rectangle is what FitText
  // measures; the event then goes on to the box.
  if (watched == CheckBox_Profile &&
      (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
    FitText();
  }
  return QWidget::eventFilter(watched, event);
}

void TFrame_ProfileItem::FitText() {
  const QString whole = Text();
  const QFontMetrics metrics = CheckBox_Profile->fontMetrics();
  const int room = CheckBox_Profile->CaptionRect().width();
  QString shown = whole;
  if (metrics.horizontalAdvance(whole) > room) {
    // Example: with 200 pixels of room and a tail of 60, the head is elided to 140. A tail wider
    // than the room leaves the head 0, never a negative width.
    shown = metrics.elidedText(FHead, Qt::ElideRight,
                               std::max(0, room - metrics.horizontalAdvance(FTail))) +
            FTail;
  }
  if (CheckBox_Profile->Text() != shown) CheckBox_Profile->SetText(shown);
  const QString tip = shown == whole ? QString() : whole;
  if (CheckBox_Profile->toolTip() != tip) CheckBox_Profile->setToolTip(tip);
  if (CheckBox_Profile->accessibleName() != whole) CheckBox_Profile->setAccessibleName(whole);
}

}  // namespace lx
