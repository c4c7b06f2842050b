// The window without a mouse: the tab buttons as a focusable pair with arrow keys, Ctrl+Tab and
// Ctrl+Shift+Tab between the pages, Alt+E and Alt+I straight to one of them, and a tab order that
// follows each page from top to bottom. On the finished page the scrolling keys move a long
// summary while the focus stays on Back.
#include <QKeyEvent>
#include <QScrollBar>
#include <QShortcut>
#include <utility>
#include <vector>

#include "MainForm.h"
#include "ProfileItemFrame.h"
#include "kit/Button.h"
#include "kit/CheckBox.h"
#include "kit/ComboBox.h"
#include "kit/ScrollBox.h"
#include "kit/SpeedButton.h"

namespace lx {

void TForm_Main::ConnectKeys() {
  for (TlxSpeedButton* tab : {Button_Export, Button_Import}) {
    tab->setFocusPolicy(Qt::TabFocus);
    tab->installEventFilter(this);
  }
  Button_ResultBack->installEventFilter(this);
  // The scroll areas are no stops of their own: their rows are.
  for (TlxProfileItemList* list : {FExportList, FImportList}) {
    list->setFocusPolicy(Qt::NoFocus);
    list->ScrollBox()->setFocusPolicy(Qt::NoFocus);
  }
  auto* next = new QShortcut(QKeySequence::NextChild, this);
  connect(next, &QShortcut::activated, this, [this] { SwitchPage(); });
  auto* previous = new QShortcut(QKeySequence::PreviousChild, this);
  connect(previous, &QShortcut::activated, this, [this] { SwitchPage(); });
  // The captions carry no underlined letter: the keys are the pages' initials, told in the README.
  for (const TlxMode mode : {modeExport, modeImport}) {
    const int letter = mode == modeExport ? Qt::Key_E : Qt::Key_I;
    auto* go = new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(letter))), this);
    connect(go, &QShortcut::activated, this, [this, mode] { GoToMode(mode); });
  }
  ApplyTabOrder();
}

void TForm_Main::GoToMode(TlxMode mode) {
  if (IsBusy()) return;
  SelectTab(mode);
  (mode == modeImport ? Button_Import : Button_Export)->setFocus(Qt::TabFocusReason);
}

void TForm_Main::SwitchPage() {
  // Two pages: forward and back both lead to the other one. Not while a run owns the window.
  GoToMode(FMode == modeExport ? modeImport : modeExport);
}

void TForm_Main::SelectTab(TlxMode mode) {
  TlxSpeedButton* tab = mode == modeImport ? Button_Import : Button_Export;
  tab->SetIsSelected(true);
  Button_TabSelect(tab);
}

bool TForm_Main::ScrollSummary(int key) {
  static constexpr std::pair<int, QAbstractSlider::SliderAction> kScrollKeys[] = {
      {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
      {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
      {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
      {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
      {Qt::Key_Home, QAbstractSlider::SliderToMinimum},
      {Qt::Key_End, QAbstractSlider::SliderToMaximum}};
  for (const auto& [scrollKey, action] : kScrollKeys) {
    if (scrollKey == key) {
      ScrollBox_Result->VScrollBar()->triggerAction(action);
      return true;
    }
  }
  return false;
}

bool TForm_Main::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return TlxForm::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
  if (watched == Button_ResultBack && plain && ScrollSummary(key->key())) return true;
  auto* tab = qobject_cast<TlxSpeedButton*>(watched);
  if (tab && (tab == Button_Export || tab == Button_Import)) {
    switch (plain ? key->key() : 0) {
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Down: {
        // As in a tab control: the arrow moves to the other tab and shows its page.
        TlxSpeedButton* other = tab == Button_Export ? Button_Import : Button_Export;
        SelectTab(ModeOf(other));
        other->setFocus(Qt::TabFocusReason);
        return true;
      }
      case Qt::Key_Space:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        SelectTab(ModeOf(tab));
        return true;
      default:
        break;
    }
  }
  return TlxForm::eventFilter(watched, event);
}

void TForm_Main::ApplyTabOrder() {
  std::vector<QWidget*> chain{Button_Export, Button_Import};
  for (int i = 0; i < FExportList->Count(); ++i)
    chain.push_back(FExportList->GetItem(i)->CheckBox_Profile);
  chain.insert(chain.end(), {CheckBox_SelectAllExport, CheckBox_IncludeResources,
                             Button_BrowseExport, Button_DoExport, Button_BrowseImport});
  for (int i = 0; i < FImportList->Count(); ++i)
    chain.push_back(FImportList->GetItem(i)->CheckBox_Profile);
  chain.insert(chain.end(), {CheckBox_SelectAllImport, ComboBox_TargetVersion, Button_DoImport,
                             Button_Cancel, Button_ResultBack});
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace lx
