#include "kit/ComboBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "kit/ComboListBox.h"
#include "kit/Style.h"

namespace lx {

namespace {

constexpr qint64 kTypeAheadMs = 750;
constexpr int kPopupPadding = 2;

// The drop-down window: "lx.window.popup.style" around the list. Tells the combo box when it
// hides and hands it the keys its list receives.
class ComboPopup : public QWidget {
 public:
  ComboPopup(TlxComboBox* owner, std::function<void()> onHidden)
      // It draws its own border: no platform may add a frame around it (one that would move the
      // list off the place worked out for it).
      : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint),
        owner_(owner),
        onHidden_(std::move(onHidden)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPopupPadding, kPopupPadding, kPopupPadding, kPopupPadding);
    list_ = new TlxComboListBox(this);
    // The popup's size is computed from the rows; the list's own minimum must not widen it.
    list_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(list_);
    list_->installEventFilter(this);
  }
  TlxComboListBox* List() const { return list_; }
  void Disarm() { onHidden_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    TlxStyle::DrawTemplate(p, QStringLiteral("lx.window.popup.style"), rect(), {});
  }
  void hideEvent(QHideEvent* e) override {
    QWidget::hideEvent(e);
    if (onHidden_) onHidden_();
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == list_ && e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      return owner_->HandleKey(k->key(), k->modifiers(), k->text());
    }
    return QWidget::eventFilter(watched, e);
  }

 private:
  TlxComboBox* owner_;
  std::function<void()> onHidden_;
  TlxComboListBox* list_ = nullptr;
};

// What a screen reader is told of a combo box: a combo box (not the push button it is built on),
// named by its accessible name, whose value is the chosen text.
class ComboAccessible : public QAccessibleWidget {
 public:
  explicit ComboAccessible(TlxComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    const auto* box = static_cast<const TlxComboBox*>(widget());
    if (t == QAccessible::Value) return box->text();
    // Without a name of its own the box is known by what it shows, as a button would be.
    if (t == QAccessible::Name && box->accessibleName().isEmpty()) return box->text();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const auto* box = static_cast<const TlxComboBox*>(widget());
    s.expandable = true;
    s.expanded = box->DroppedDown();
    s.collapsed = !box->DroppedDown();
    return s;
  }
};

QAccessibleInterface* ComboAccessibleFactory(const QString&, QObject* object) {
  auto* box = qobject_cast<TlxComboBox*>(object);
  // Qt's accessibility cache owns what a factory returns.
  return box != nullptr ? new ComboAccessible(box) : nullptr;
}

}  // namespace

TlxComboBox::TlxComboBox(QWidget* parent) : TlxCustomCombo(parent) {
  static const bool kFactoryInstalled = [] {
    QAccessible::installFactory(&ComboAccessibleFactory);
    return true;
  }();
  (void)kFactoryInstalled;
}

TlxComboBox::~TlxComboBox() {
  if (auto* popup = static_cast<ComboPopup*>(Popup())) {
    popup->Disarm();  // hiding it now must not call back into a half-destroyed box
    SetPopup(nullptr);
    delete popup;
  }
}

void TlxComboBox::SetItems(const QStringList& items) {
  items_ = items;
  ApplyIndex(index_, false);  // the shown text follows the new list
}

void TlxComboBox::AddItem(const QString& item) {
  items_ << item;
  ApplyIndex(index_, false);
}

void TlxComboBox::Clear() {
  items_.clear();
  index_ = -1;
  TextNoChange(QString());
}

void TlxComboBox::SetItemIndex(int index) {
  if (index != index_) ApplyIndex(index, true);
}

void TlxComboBox::ItemIndexNoChange(int index) {
  if (index != index_) ApplyIndex(index, false);
}

void TlxComboBox::ApplyIndex(int index, bool notify) {
  index_ = index;
  const QString shown = (index >= 0 && index < Count()) ? items_[index] : QString();
  if (shown == text()) return;
  setText(shown);
  update();
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, shown);
    QAccessible::updateAccessibility(&event);
  }
  if (notify) emit OnChange();
}

TlxComboListBox* TlxComboBox::ListBox() const {
  auto* popup = static_cast<ComboPopup*>(Popup());
  return popup != nullptr ? popup->List() : nullptr;
}

void TlxComboBox::DropDown() {
  if (DroppedDown()) return;
  if (items_.isEmpty() || !canDropDown_) {
    emit OnPopup();
    emit OnClosePopup();
    return;
  }
  auto* popup = new ComboPopup(this, [this] { OnPopupHidden(); });
  SetPopup(popup);
  TlxComboListBox* list = popup->List();
  list->addItems(items_);
  if (itemHeight_ > 0) {
    for (int i = 0; i < list->count(); ++i) {
      list->item(i)->setSizeHint(QSize(0, int(std::lround(itemHeight_))));
    }
  }
  indexAtOpen_ = index_;
  const bool selected = index_ >= 0 && index_ < Count();
  if (selected) list->setCurrentRow(index_);

  // As wide as the box itself unless a width is set; never wider than the screen.
  int width = std::abs(itemWidth_) < 0.001 ? this->width() : int(itemWidth_);
  int rowsHeight = 0;
  const int shown = std::min(Count(), dropDownCount_);
  if (itemHeight_ > 0) {
    rowsHeight = shown * int(std::lround(itemHeight_));
  } else {
    for (int i = 0; i < shown; ++i) rowsHeight += list->sizeHintForRow(i);
  }
  const int fullHeight = 2 * kPopupPadding + 2 * list->frameWidth() + rowsHeight;
  int height = fullHeight;

  QScreen* screen = openedWithMouse_ ? QGuiApplication::screenAt(QCursor::pos()) : nullptr;
  if (screen == nullptr) screen = this->screen();
  const QRect avail = screen != nullptr ? screen->availableGeometry() : QRect();
  const QPoint top = mapToGlobal(QPoint(0, 0));
  QPoint pos(top.x(), top.y() + this->height());
  if (!avail.isEmpty()) {
    width = std::min(width, avail.width());
    // Below the box where the list fits, else above it where it fits; else on the side with
    // more room, made shorter (the list scrolls), so that no row is out of reach off the screen.
    const int below = avail.bottom() + 1 - pos.y();
    const int above = top.y() - avail.top();
    if (height > below) {
      if (height > above) {
        height = std::max(below, above);
        if (height <= 0) height = std::min(fullHeight, avail.height());  // the box is off-screen
      }
      if (height > below) pos.setY(top.y() - height);
    }
    pos.setY(std::clamp(pos.y(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - height)));
    pos.setX(std::clamp(pos.x(), avail.left(), std::max(avail.left(), avail.right() + 1 - width)));
  }
  popup->resize(width, height);
  popup->move(pos);
  connect(list, &QListWidget::itemClicked, popup, [this](QListWidgetItem*) { CloseUp(true); });
  emit OnPopup();
  popup->show();
  // A list view that gains focus by keyboard picks its first row; with nothing selected that row
  // would be applied on close although the user chose nothing.
  list->setFocus(Qt::MouseFocusReason);
  if (!selected) list->setCurrentRow(-1);
  if (selected) {
    list->scrollToItem(list->item(index_));
  } else {
    list->scrollToTop();
  }
}

void TlxComboBox::CancelPopup() {
  if (auto* list = ListBox()) {
    if (index_ >= 0 && index_ < list->count()) {
      list->setCurrentRow(index_);
    } else {
      list->setCurrentRow(-1);
    }
  }
  TlxCustomCombo::CancelPopup();
}

void TlxComboBox::CloseUp(bool apply) {
  if (!DroppedDown()) return;
  if (!apply) {
    CancelPopup();
    return;
  }
  Popup()->close();
}

void TlxComboBox::OnPopupHidden() {
  QWidget* popup = Popup();
  TlxComboListBox* list = ListBox();
  const int chosen = list != nullptr ? list->currentRow() : index_;
  if (list != nullptr && chosen != index_ && chosen >= 0) {
    // Applied after the popup is gone, through ItemIndex so that OnChange follows.
    QMetaObject::invokeMethod(
        this, [this, chosen] { SetItemIndex(chosen); }, Qt::QueuedConnection);
  }
  SetPopup(nullptr);
  if (popup != nullptr) popup->deleteLater();
  // The pointer was the popup's while it was open: the box never saw it leave.
  ClearHover();
  emit OnClosePopup();
}

void TlxComboBox::SelectByKey(int index) {
  SetItemIndex(index);
  if (auto* list = ListBox(); list != nullptr && index >= 0 && index < list->count()) {
    list->setCurrentRow(index);
  }
}

void TlxComboBox::TypeAhead(int key, const QString& text) {
  if (!lastKey_.isValid() || lastKey_.elapsed() > kTypeAheadMs) search_.clear();
  lastKey_.restart();
  if (key == Qt::Key_Backspace) {
    search_.chop(1);
  } else {
    search_ += text;
  }
  if (search_.isEmpty()) {
    SelectByKey(0);
    return;
  }
  for (int i = 0; i < Count(); ++i) {
    if (items_[i].startsWith(search_, Qt::CaseInsensitive)) {
      SelectByKey(i);
      return;
    }
  }
}

bool TlxComboBox::HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  if (key == Qt::Key_F4) {
    if (DroppedDown()) {
      CloseUp(true);
    } else {
      DropDown();
    }
    return true;
  }
  const Qt::KeyboardModifiers mods =
      modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool altDown = key == Qt::Key_Down && mods == Qt::AltModifier;
  const bool anyModsOk = key == Qt::Key_Escape || key == Qt::Key_Home || key == Qt::Key_End;
  if (mods != Qt::NoModifier && !altDown && !anyModsOk) return false;

  if (key == Qt::Key_Return || key == Qt::Key_Enter || altDown) {
    if (!DroppedDown()) {
      DropDown();
    } else if (key != Qt::Key_Down) {
      CloseUp(true);
    }
    return true;
  }
  if (key == Qt::Key_Escape) {
    if (!DroppedDown()) return false;
    const int restore = (indexAtOpen_ >= 0 && indexAtOpen_ < Count()) ? indexAtOpen_ : -1;
    CloseUp(false);
    SetItemIndex(restore);
    return true;
  }
  if (items_.isEmpty()) return false;
  const int last = Count() - 1;
  switch (key) {
    case Qt::Key_Home:
      SelectByKey(0);
      return true;
    case Qt::Key_End:
      SelectByKey(last);
      return true;
    case Qt::Key_PageUp:
      if (index_ > 0) SelectByKey(std::max(0, index_ - dropDownCount_));
      return true;
    case Qt::Key_PageDown:
      if (index_ < last) SelectByKey(std::min(last, index_ + dropDownCount_));
      return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
      SelectByKey(std::max(0, std::min(index_, last + 1) - 1));
      return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
      SelectByKey(std::min(last, index_ + 1));
      return true;
    default:
      break;
  }
  if (key == Qt::Key_Backspace || (!text.isEmpty() && text[0].isPrint())) {
    TypeAhead(key, text);
    return true;
  }
  return false;
}

void TlxComboBox::keyPressEvent(QKeyEvent* e) {
  if (HandleKey(e->key(), e->modifiers(), e->text())) {
    e->accept();
    return;
  }
  e->ignore();
}

}  // namespace lx
