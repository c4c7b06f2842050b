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
  suppress_timer_.setSingleShot(true);
  suppress_timer_.setInterval(kSuppressMs);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (modal_result_ == mrNone) return;
    if (auto* form = qobject_cast<TlxForm*>(window())) form->SetModalResult(modal_result_);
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
  return !group_name_.isEmpty() && group_name_ != QLatin1String("0") &&
         group_name_ != QLatin1String("-1");
}

void TlxCustomButton::SetStaysSelected(bool v) {
  if (v == stays_selected_) return;
  stays_selected_ = v;
  if (!v) {
    is_selected_ = false;
    remembered_selected_ = false;
    update();
  } else if (remembered_selected_) {
    // A selection asked for before the button stayed selected takes effect now.
    remembered_selected_ = false;
    SetIsSelected(true);
  }
}

void TlxCustomButton::SetIsSelected(bool v) {
  if (!stays_selected_) {
    remembered_selected_ = v;
    return;
  }
  if (v == is_selected_) return;
  if (!v && InGroup() && !allow_all_unselected_) return;  // a group keeps one member selected
  is_selected_ = v;
  if (v && InGroup()) {
    for (TlxCustomButton* other : window()->findChildren<TlxCustomButton*>()) {
      if (other != this && other->InGroup() &&
          other->group_name_.compare(group_name_, Qt::CaseInsensitive) == 0) {
        other->ClearSelectionSilently();
      }
    }
  }
  update();
  emit OnChange();
}

void TlxCustomButton::ClearSelectionSilently() {
  if (!is_selected_) return;
  is_selected_ = false;
  update();
}

bool TlxCustomButton::SelectedLook() const {
  return stays_selected_ ? is_selected_ : IsPressed();
}

bool TlxCustomButton::IsNormal() const {
  return !hover_ && !IsPressed() && !SelectedLook() && !hasFocus();
}
bool TlxCustomButton::IsHot() const {
  return hover_ && !IsPressed() && !SelectedLook();
}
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
  if (IsHot()) s = TlxStyleState::Hot;
  if (IsHotDown()) s = TlxStyleState::HotDown;
  if (IsHotSelected()) s = TlxStyleState::HotSelected;
  if (IsSelectedEx()) s = TlxStyleState::Selected;
  // A button that stays selected (a tab) keeps that look when it has the focus, or the page it
  // stands for could not be told; its focus shows as a frame of its own (st.focused).
  if (IsFramed() && !(stays_selected_ && SelectedLook())) s = TlxStyleState::Focused;
  return s;
}

bool TlxCustomButton::AcceptPress() {
  if (suppress_timer_.isActive()) {
    suppress_timer_.stop();
    return false;
  }
  was_selected_ = is_selected_;
  pressed_ = true;
  if (select_on_mouse_down_) {
    SetIsSelected(!is_selected_);
    emit OnSelect();
  }
  update();
  return true;
}

bool TlxCustomButton::FinishRelease(bool inside) {
  if (!pressed_) return false;
  pressed_ = false;
  const bool counted = inside && !select_on_mouse_down_;
  if (counted) {
    if (stays_selected_) {
      is_selected_ = was_selected_;
      SetIsSelected(!was_selected_);
    }
    emit OnSelect();
    if (drop_down_menu_) drop_down_menu_->popup(mapToGlobal(rect().bottomLeft()));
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
    e->accept();
    return;
  }
  QAbstractButton::mousePressEvent(e);
  suppress_timer_.start();
}

void TlxCustomButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  const bool was_pressed = pressed_;
  FinishRelease(rect().contains(e->position().toPoint()));
  QAbstractButton::mouseReleaseEvent(e);  // the click itself: OnClick and the modal result
  if (was_pressed) suppress_timer_.start();
}

void TlxCustomButton::mouseDoubleClickEvent(QMouseEvent* e) {
  e->accept();
}

void TlxCustomButton::mouseMoveEvent(QMouseEvent* e) {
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

bool TlxCustomButton::PressAndReleaseFromKey() {
  if (!AcceptPress()) return false;
  suppress_timer_.start();
  const bool counted = FinishRelease(true);
  suppress_timer_.start();
  return counted;
}

QSize TlxCustomButton::sizeHint() const {
  const int text_w = fontMetrics().horizontalAdvance(text());
  return QSize(std::max(80, text_w + 20), 25);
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

void TlxCustomButton::DrawContent(QPainter& p, const QRectF& content, const QColor& text_color) {
  QRectF text_rect = content;
  if (picture_.Valid()) {
    const QRectF glyph_box(0, 0, 16, 16);
    const double text_w = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text()) + 4;
    const double left = content.left() + (content.width() - 16 - text_w) / 2;
    const QRectF glyph(left, content.center().y() - 8, 16, 16);
    const double dpr = devicePixelRatioF();
    p.drawImage(glyph, picture_.Render((glyph_box.size() * dpr).toSize()));
    text_rect.setLeft(glyph.right() + 4);
    if (!text().isEmpty()) text_rect.setWidth(text_w);
  }
  p.setPen(text_color);
  p.drawText(text_rect, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

}  // namespace lx
