#include "ProfileItemFrame.h"

#include <QHBoxLayout>

#include "kit/CheckBox.h"

namespace lx {

namespace {

// Every row ever made gets a name of its own, across both lists and every refill.
int NextRowNumber() {
  static int counter = 0;
  return counter++;
}

}  // namespace

TFrame_ProfileItem::TFrame_ProfileItem(QWidget* owner, std::int32_t dataIndex,
                                       const QString& displayText, std::function<void()> onChange)
    : QWidget(owner), FDataIndex(dataIndex) {
  setObjectName(QStringLiteral("ProfileItem") + QString::number(NextRowNumber()));
  // The row's own 22 pixels plus its margin of 1 above and below.
  resize(kDesignWidth, kDesignHeight + 2);
  setFixedHeight(kDesignHeight + 2);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 1, 0, 1);
  layout->setSpacing(0);
  CheckBox_Profile = new TlxCheckBox(this);
  CheckBox_Profile->setObjectName(QStringLiteral("CheckBox_Profile"));
  CheckBox_Profile->SetText(displayText);
  layout->addWidget(CheckBox_Profile);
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

QString TFrame_ProfileItem::Text() const {
  return CheckBox_Profile->Text();
}

void TFrame_ProfileItem::SetText(const QString& text) {
  if (CheckBox_Profile->Text() != text) CheckBox_Profile->SetText(text);
}

}  // namespace lx
