/*
 * Turns presses from mouse or keys into selection changes, OnSelect notices and clicks, and paints
 * the outcome. A press passes through AcceptPress and its release through FinishRelease, which
 * share pressed_ and wasSelected_; for the mouse, the base class then keeps its own down state and
 * emits the click. A single-shot timer, restarted after accepted presses and their releases, makes
 * a press that follows too soon get swallowed. Painting boils hover, press, selection and focus
 * down to one style state.
 */
#include "kit/CustomButton.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "kit/Form.h"
#include "kit/Style.h"

namespace lx {

namespace {
constexpr int kSuppressMs = 250;
}

TlxCustomButton::TlxCustomButton(QWidget* parent) : QAbstractButton(parent) {
  TlxStyle::SetStyleLookupOf(this, QStringLiteral("lx.button.style"));
  setAttribute(Qt::WA_Hover, true);
  setMouseTracking(true);
  suppressTimer_.setSingleShot(true);
  suppressTimer_.setInterval(kSuppressMs);
  // The window is looked up at click time, so the result goes to whichever kit form holds the
  // button then. In another kind of window it has no effect.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (modalResult_ == mrNone) return;
    if (auto* form = qobject_cast<TlxForm*>(window())) form->SetModalResult(modalResult_);
  });
  picture_.OnChanged = [this] { update(); };
}

TlxCustomButton::~TlxCustomButton() = default;

QString TlxCustomButton::StyleLookup() const {
  return TlxStyle::StyleLookupOf(this);
}
void TlxCustomButton::SetStyleLookup(const QString& lookup) {
  TlxStyle::SetStyleLookupOf(this, lookup);
}

bool TlxCustomButton::InGroup() const {
  return !groupName_.isEmpty() && groupName_ != QLatin1String("0") &&
         groupName_ != QLatin1String("-1");
}

void TlxCustomButton::SetStaysSelected(bool v) {
  if (v == staysSelected_) return;
  staysSelected_ = v;
  // Turning the mode off drops the selection without OnChange.
  if (!v) {
    isSelected_ = false;
    rememberedSelected_ = false;
    update();
  } else if (rememberedSelected_) {
    // A selection asked for before the button stayed selected takes effect now.
    rememberedSelected_ = false;
    // staysSelected_ must already be true here, or SetIsSelected would only remember the wish
    // again. Going through it also clears the rest of the group and emits OnChange.
    SetIsSelected(true);
  }
}

void TlxCustomButton::SetIsSelected(bool v) {
  if (!staysSelected_) {
    rememberedSelected_ = v;
    return;
  }
  if (v == isSelected_) return;
  if (!v && InGroup() && !allowAllUnselected_) return;  // a group keeps one member selected
  isSelected_ = v;
  if (v && InGroup()) {
    // A group spans the whole window, whatever the parents of its members, and "Tabs" and "tabs"
    // name the same one.
    for (TlxCustomButton* other : window()->findChildren<TlxCustomButton*>()) {
      if (other != this && other->InGroup() &&
          other->groupName_.compare(groupName_, Qt::CaseInsensitive) == 0) {
        // SetIsSelected(false) would be refused by the group rule above. Only the newly selected
        // button emits OnChange.
        other->ClearSelectionSilently();
      }
    }
  }
  update();
  emit OnChange();
}

void TlxCustomButton::ClearSelectionSilently() {
  if (!isSelected_) return;
  isSelected_ = false;
  update();
}

bool TlxCustomButton::SelectedLook() const {
  return staysSelected_ ? isSelected_ : IsPressed();
}

bool TlxCustomButton::IsNormal() const {
  return !hover_ && !IsPressed() && !SelectedLook() && !hasFocus();
}
bool TlxCustomButton::IsHot() const {
  return hover_ && !IsPressed() && !SelectedLook();
}
// A plain button looks selected while it is pressed, so under the pointer it gives HotSelected.
// HotDown is left to buttons that stay selected but are not selected yet.
bool TlxCustomButton::IsHotDown() const {
  return hover_ && IsPressed() && !SelectedLook();
}
bool TlxCustomButton::IsHotSelected() const {
  return hover_ && SelectedLook();
}
bool TlxCustomButton::IsSelectedEx() const {
  return SelectedLook() && !IsHotSelected();
}
bool TlxCustomButton::IsFramed() const {
  return hasFocus() && !hover_ && !IsPressed();
}

TlxStyleState TlxCustomButton::StyleState() const {
  // The button rules in order; a later rule that holds wins.
  TlxStyleState s = TlxStyleState::Normal;
  // These four tests exclude one another, so their order is free. Only the focus rule below can
  // override, and it replaces nothing but Normal.
  if (IsHot()) s = TlxStyleState::Hot;
  if (IsHotDown()) s = TlxStyleState::HotDown;
  if (IsHotSelected()) s = TlxStyleState::HotSelected;
  if (IsSelectedEx()) s = TlxStyleState::Selected;
  // A button that stays selected (a tab) keeps that look when it has the focus, or the page it
  // stands for could not be told; its focus shows as a frame of its own (st.focused).
  if (IsFramed() && !(staysSelected_ && SelectedLook())) s = TlxStyleState::Focused;
  return s;
}

// A swallowed press also stops the timer, so only one is lost: after a release at 100 ms the timer
// runs to 350 ms, a call at 300 ms returns false, and one at 320 ms is taken.
bool TlxCustomButton::AcceptPress() {
  if (suppressTimer_.isActive()) {
    suppressTimer_.stop();
    return false;
  }
  // Kept so that the release can toggle from the state at the press.
  wasSelected_ = isSelected_;
  pressed_ = true;
  if (selectOnMouseDown_) {
    SetIsSelected(!isSelected_);
    emit OnSelect();
  }
  update();
  return true;
}

bool TlxCustomButton::FinishRelease(bool inside) {
  // The release after a swallowed press or a double click ends here.
  if (!pressed_) return false;
  pressed_ = false;
  const bool counted = inside && !selectOnMouseDown_;
  if (counted) {
    if (staysSelected_) {
      // Code may have changed the selection since the press. Putting the old state back makes the
      // click toggle from what was there at the press. For the selected member of a group that
      // needs one, SetIsSelected refuses, yet OnSelect still goes out.
      isSelected_ = wasSelected_;
      SetIsSelected(!wasSelected_);
    }
    emit OnSelect();
    if (dropDownMenu_) dropDownMenu_->popup(mapToGlobal(rect().bottomLeft()));
  }
  update();
  return counted;
}

void TlxCustomButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  if (!AcceptPress()) {
    // Accepted so that the parent does not get it. The base class is not told, so no click can
    // follow.
    e->accept();
    return;
  }
  // Sets the down state that IsPressed also requires.
  QAbstractButton::mousePressEvent(e);
  suppressTimer_.start();
}

void TlxCustomButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  // Read first, because FinishRelease clears the flag. It runs before the base class, so selection
  // and OnSelect come ahead of the click.
  const bool wasPressed = pressed_;
  FinishRelease(rect().contains(e->position().toPoint()));
  QAbstractButton::mouseReleaseEvent(e);  // the click itself: OnClick and the modal result
  if (wasPressed) suppressTimer_.start();
}

void TlxCustomButton::mouseDoubleClickEvent(QMouseEvent* e) {
  // Qt would by default treat the second press as a normal one; here a double click counts as a
  // single click.
  e->accept();
}

void TlxCustomButton::mouseMoveEvent(QMouseEvent* e) {
  // While the mouse button is held, moves arrive from outside the rectangle too, so hover is
  // worked out from the position.
  const bool over = rect().contains(e->position().toPoint());
  if (over != hover_) {
    hover_ = over;
    update();
  }
  QAbstractButton::mouseMoveEvent(e);
}

void TlxCustomButton::ClearHover() {
  if (!hover_) return;
  hover_ = false;
  update();
}

void TlxCustomButton::enterEvent(QEnterEvent* e) {
  hover_ = true;
  update();
  QAbstractButton::enterEvent(e);
}

void TlxCustomButton::leaveEvent(QEvent* e) {
  hover_ = false;
  update();
  QAbstractButton::leaveEvent(e);
}

void TlxCustomButton::focusInEvent(QFocusEvent* e) {
  update();
  QAbstractButton::focusInEvent(e);
}

void TlxCustomButton::focusOutEvent(QFocusEvent* e) {
  update();
  QAbstractButton::focusOutEvent(e);
}

// Also returns false when selectOnMouseDown_ is set: the selection then changed and OnSelect went
// out in AcceptPress.
bool TlxCustomButton::PressAndReleaseFromKey() {
  if (!AcceptPress()) return false;
  suppressTimer_.start();
  const bool counted = FinishRelease(true);
  suppressTimer_.start();
  return counted;
}

QSize TlxCustomButton::sizeHint() const {
  const int textW = fontMetrics().horizontalAdvance(text());
  // A caption 50 wide gives the minimum of 80; one 90 wide gives 110.
  return QSize(std::max(80, textW + 20), 25);
}

void TlxCustomButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  TlxDrawState st;
  st.state = StyleState();
  st.framed = IsFramed();
  st.focused = hasFocus();
  st.enabled = isEnabled();
  const QString lookup = StyleLookup();
  TlxStyle::DrawTemplate(p, lookup, rect(), st);
  QRectF content = rect();
  if (lookup == QLatin1String("lx.tabbarbutton.3.style")) content.adjust(0, 0, 0, -4);
  DrawContent(p, content, TlxStyle::TextColor(lookup, st));
}

void TlxCustomButton::DrawContent(QPainter& p, const QRectF& content, const QColor& textColor) {
  QRectF textRect = content;
  if (picture_.Valid()) {
    const QRectF glyphBox(0, 0, 16, 16);
    const double textW = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text()) + 4;
    // With content 100 wide from 0 and a caption of 30, textW is 34 and left is 25: the glyph
    // covers 25 to 41 and the text box 45 to 79.
    const double left = content.left() + (content.width() - 16 - textW) / 2;
    const QRectF glyph(left, content.center().y() - 8, 16, 16);
    const double dpr = devicePixelRatioF();
    // Rendered in device pixels to stay sharp: at a ratio of 1.5 the 16-unit glyph is a 24-pixel
    // image.
    p.drawImage(glyph, picture_.Render((glyphBox.size() * dpr).toSize()));
    textRect.setLeft(glyph.right() + 4);
    if (!text().isEmpty()) textRect.setWidth(textW);
  }
  p.setPen(textColor);
  p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

}  // namespace lx
