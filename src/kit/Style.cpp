/*
 * Paints the application's widgets from named colour resources, layered over Qt's Fusion style.
 * Kit controls reach DrawTemplate with a lookup name, while Qt's own widgets arrive through the
 * QStyle overrides; both end in the same helpers, which fetch colours through Res at the moment of
 * painting. Because template colours are not cached here, a change of interface colour needs only
 * a new palette and a repaint, which the message subscription triggers. Elements, metrics and
 * sizes that an override does not handle go on to Fusion. The check box methods share two
 * constants and have to stay in agreement with one another.
 */
#include "kit/Style.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include "kit/InterfaceColor.h"
#include "kit/StyleResource.h"

namespace lx {

namespace {

const char* const kLookupProperty = "lxStyleLookup";

QColor Res(const char* lookup, TlxStyleState state = TlxStyleState::Normal) {
  return TlxStyle::Color(lookup, state);
}

// Strokes a rectangle so that a line of width w lies fully inside it.
QRectF Inset(const QRectF& r, qreal w) {
  // A pen is centred on its path, so half its width falls outside. With r = (0, 0, 100, 20) and w
  // = 2 the path becomes (1, 1, 98, 18), and the stroke ends exactly on r's edges.
  return r.adjusted(w / 2, w / 2, -w / 2, -w / 2);
}

void FillRect(QPainter& p, const QRectF& r, const QColor& c) {
  // Fully transparent colours are skipped, so a template can pass an empty resource without
  // testing it first.
  if (c.alpha() != 0) p.fillRect(r, c);
}

void DrawButtonBackground(QPainter& p, const QRectF& r, const TlxDrawState& st) {
  // The inset below uses the same width, so the thicker frame grows inwards and the button's outer
  // size stays put.
  const qreal stroke = st.framed ? 2.0 : 1.0;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Res("lx.button.stroke.clr", st.state), stroke));
  p.setBrush(Res("lx.button.fill.clr", st.state));
  p.drawRoundedRect(Inset(r, stroke), 3, 3);
  p.restore();
}

void DrawDownArrow(QPainter& p, const QRectF& area, const QColor& c) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(c, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The chevron spans 8 by 4 units about the centre whatever the size of area; only its position
  // depends on the rectangle.
  const QPointF m = area.center();
  QPainterPath path;
  path.moveTo(m.x() - 4, m.y() - 2);
  path.lineTo(m.x(), m.y() + 2);
  path.lineTo(m.x() + 4, m.y() - 2);
  p.drawPath(path);
  p.restore();
}

void DrawTabButton(QPainter& p, const QRectF& r, const TlxDrawState& st) {
  // The body leaves out the last column, which separates neighbouring tabs, and the two lowest
  // rows, which belong to the line under the tabs.
  const QRectF body(r.left(), r.top(), r.width() - 1, r.height() - 2);
  QPainterPath top;
  top.addRoundedRect(body.adjusted(0, 0, 0, 2), 2, 2);  // only the top corners show rounded
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The path reaches 2 units below body so that its lower rounded corners fall outside this clip;
  // without the clip they would show in the bottom rows.
  p.setClipRect(body);
  p.fillPath(top, Res("lx.tabbarbutton.3.fill.clr", st.state));
  p.restore();
  FillRect(p, QRectF(r.right() - 1, r.top(), 1, r.height() - 2), Res("lx.window.bk0.clr"));
  const QColor divider = Res("lx.tabbarbutton.3.divider.fill.clr", st.state);
  // For a tab 30 high this strip covers rows 25 to 27, the last three of the body. The block below
  // continues it through row 28 and gives row 29 the border colour.
  FillRect(p, QRectF(r.left(), r.bottom() - 5, r.width() - 1, 3), divider);
  // With a transparent divider the two lowest rows stay unpainted, so whatever lies behind the
  // button remains visible there.
  if (divider.alpha() != 0) {
    FillRect(p, QRectF(r.left(), r.bottom() - 2, r.width(), 2), divider);
    p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), Res("lx.window.border.clr"));
  }
  if (st.focused) {
    // Reached with the keyboard: a frame in the highlight colour, whatever the tab's state.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Res("lx.highlight.clr"), 2));
    p.setBrush(Qt::NoBrush);
    // The bottom edge is drawn in by 6 to stay clear of the divider strip: at height 30 the path
    // ends at 22, its stroke at 23, and the strip starts at 25.
    p.drawRoundedRect(body.adjusted(2, 2, -2, -6), 2, 2);
    p.restore();
  }
}

void DrawProgressBar(QPainter& p, const QStyleOptionProgressBar& o, const QWidget* w) {
  const QRectF r = o.rect;
  p.fillRect(r, QColor(0xE6, 0xE6, 0xE6));
  p.setPen(QColor(0xBC, 0xBC, 0xBC));
  p.drawRect(Inset(r, 1));
  const QRectF inner = r.adjusted(1, 1, -1, -1);
  // In marquee mode the indicator stays as wide as the whole bar and gets no solid fill; only the
  // moving highlight is drawn.
  const bool marquee = w != nullptr && w->property("lxMarquee").toBool();
  QRectF indicator = inner;
  if (!marquee) {
    // Widened to 64 bits because maximum - minimum can overflow an int. An empty or inverted range
    // gives 0, and a progress below the minimum is clamped to 0. With range 0 to 200 and progress
    // 50, frac is 0.25.
    const qint64 span = qint64(o.maximum) - o.minimum;
    const double frac = span > 0 ? double(qint64(o.progress) - o.minimum) / double(span) : 0.0;
    indicator.setWidth(inner.width() * std::clamp(frac, 0.0, 1.0));
    p.fillRect(indicator, QColor(0x06, 0xB0, 0x25));
  }
  // Without a widget there is no property to read, and an indicator without width has no room for
  // a highlight.
  if (w == nullptr || indicator.width() <= 0) return;
  const QVariant sweep = w->property("lxSweep");
  // The property is optional: a bar that never had it set yields an invalid QVariant and stays
  // plain.
  if (!sweep.isValid()) return;
  // The soft lime highlight: an ellipse 150 wide, blurred, clipped to the indicator.
  const qreal x = sweep.toDouble();
  // The sweep value is an offset from the bar's inner left edge. The ellipse is half as high again
  // as the bar and centred on it: at inner height 16 it starts 4 above and is 24 high, so the clip
  // below cuts off its top and bottom.
  QRectF ellipse(inner.left() + x, inner.top() - inner.height() * 0.25, 150, inner.height() * 1.5);
  QRadialGradient g(ellipse.center(), 75);
  g.setColorAt(0.0, QColor(0x80, 0xFF, 0x80, 200));
  g.setColorAt(0.6, QColor(0x40, 0xFF, 0x40, 90));
  g.setColorAt(1.0, QColor(0x00, 0xFF, 0x00, 0));
  p.save();
  p.setClipRect(indicator);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.translate(ellipse.center());
  p.scale(1.0, ellipse.height() / ellipse.width());
  p.drawEllipse(QPointF(0, 0), 75, 75);
  p.restore();
}

}  // namespace

// fromRgba keeps the alpha byte; constructing a QColor straight from a QRgb would make every
// colour opaque.
QColor ToQColor(std::uint32_t argb) {
  return QColor::fromRgba(static_cast<QRgb>(argb));  // QRgb is ARGB as well
}

// The proxy takes ownership of the Fusion style. The handler captures this, so it must not outlive
// the style; the subscription is therefore held as a member.
TlxStyle::TlxStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
  colourSubscription_ =
      TlxSubscription(TlxMessageManager::Default().Subscribe<TlxInterfaceColorChangedMessage>(
          [this](const TlxInterfaceColorChangedMessage&) { OnInterfaceColorChanged(); }));
}

void TlxStyle::Install() {
  // QApplication takes ownership of the style. The font keeps its family and only has its size
  // set, in pixels rather than points.
  QApplication::setStyle(new TlxStyle);
  QFont font = QApplication::font();
  font.setPixelSize(12);
  QApplication::setFont(font);
  QApplication::setPalette(KitPalette());
}

void TlxStyle::OnInterfaceColorChanged() {
  // An instance that is not the application's style, neither directly nor as the proxy the current
  // style reports, must not overwrite the palette.
  if (QApplication::style() != this && QApplication::style()->proxy() != this) return;
  QApplication::setPalette(KitPalette());
  // Templates read their colours while painting and do not depend on the palette, so the widgets
  // are told to repaint explicitly.
  for (QWidget* w : QApplication::allWidgets()) w->update();
}

QColor TlxStyle::Color(const char* lookup, TlxStyleState state) {
  return ToQColor(TlxStyleResource::GetColor(lookup, state));
}

// Builds a fresh palette from the current resources on each call. The three groups differ only in
// WindowText, Text and ButtonText, which are half transparent when disabled; placeholder text is
// half transparent in all of them.
QPalette TlxStyle::KitPalette() {
  QPalette pal;
  const QColor text = Res("lx.window.text.clr");
  QColor half = text;
  half.setAlphaF(0.5);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const QColor t = group == QPalette::Disabled ? half : text;
    pal.setColor(group, QPalette::Window, Res("lx.window.bk2.clr"));
    pal.setColor(group, QPalette::WindowText, t);
    pal.setColor(group, QPalette::Base, Res("lx.window.bk1.clr"));
    pal.setColor(group, QPalette::AlternateBase, Res("lx.window.bk2.clr"));
    pal.setColor(group, QPalette::Text, t);
    pal.setColor(group, QPalette::Button, Res("lx.button.bk.clr"));
    pal.setColor(group, QPalette::ButtonText, t);
    pal.setColor(group, QPalette::Highlight, Res("lx.highlight.clr"));
    pal.setColor(group, QPalette::HighlightedText, Res("lx.highlight.text.clr"));
    pal.setColor(group, QPalette::PlaceholderText, half);
    pal.setColor(group, QPalette::ToolTipBase, Res("lx.window.bk2.clr"));
    pal.setColor(group, QPalette::ToolTipText, text);
    pal.setColor(group, QPalette::Light, Res("lx.window.bk1.clr"));
    pal.setColor(group, QPalette::Mid, Res("lx.border.clr"));
    pal.setColor(group, QPalette::Dark, Res("lx.window.border.clr"));
    pal.setColor(group, QPalette::Shadow, Res("lx.window.border.clr"));
  }
  return pal;
}

void TlxStyle::polish(QPalette& palette) {
  // The incoming palette is replaced as a whole, so colours set in it beforehand are lost.
  palette = KitPalette();
}
QPalette TlxStyle::standardPalette() const {
  return KitPalette();
}

QString TlxStyle::StyleLookupOf(const QWidget* widget) {
  // A null widget and a widget without the property both give an empty string.
  return widget != nullptr ? widget->property(kLookupProperty).toString() : QString();
}

void TlxStyle::SetStyleLookupOf(QWidget* widget, const QString& lookup) {
  widget->setProperty(kLookupProperty, lookup);
  // Setting a dynamic property does not repaint by itself. The widget must not be null here,
  // unlike in StyleLookupOf.
  widget->update();
}

// Only the button, combo box and tab templates vary their text with st.state; other names, unknown
// ones included, use the window text colour. The alpha factors multiply: disabled semibold text
// over an opaque resource ends at 0.9 * 0.5 = 0.45.
QColor TlxStyle::TextColor(const QString& lookup, const TlxDrawState& st) {
  QColor c;
  if (lookup == QLatin1String("lx.button.style") || lookup == QLatin1String("lx.combobox.style")) {
    c = Res("lx.button.text.clr", st.state);
  } else if (lookup == QLatin1String("lx.tabbarbutton.3.style")) {
    c = Res("lx.tabbarbutton.2.text.clr", st.state);
  } else if (lookup == QLatin1String("lx.label.semibold.style")) {
    c = Res("lx.window.text.semibold.clr");
    c.setAlphaF(c.alphaF() * 0.9);
  } else {
    c = Res("lx.window.text.clr");
  }
  if (!st.enabled) c.setAlphaF(c.alphaF() * 0.5);
  return c;
}

// Names must match exactly, case included, and an unknown name draws nothing. Some branches, such
// as lx.window.1.style and lx.edit.style, leave their pen and brush in the painter, so a caller
// that draws on has to set its own.
void TlxStyle::DrawTemplate(QPainter& p, const QString& lookup, const QRectF& r,
                            const TlxDrawState& st) {
  if (lookup == QLatin1String("lx.window.bk1.style")) {
    FillRect(p, r, Res("lx.window.bk1.clr"));
  } else if (lookup == QLatin1String("lx.window.bk2.style")) {
    FillRect(p, r, Res("lx.window.bk2.clr"));
  } else if (lookup == QLatin1String("lx.window.1.style")) {
    FillRect(p, r, Res("lx.window.bk1.clr"));
    p.setPen(Res("lx.window.border.clr"));
    p.setBrush(Qt::NoBrush);
    p.drawRect(Inset(r, 1));
  } else if (lookup == QLatin1String("lx.buttonbar.style")) {
    FillRect(p, r, Res("lx.window.bk2.clr"));
    FillRect(p, QRectF(r.left(), r.top(), r.width(), 1), Res("lx.border.clr"));
  } else if (lookup == QLatin1String("lx.border.style")) {
    FillRect(p, r, Res("lx.border.clr"));
  } else if (lookup == QLatin1String("lx.tabbar.3.style")) {
    FillRect(p, r, Res("lx.window.bk2.clr"));
    // The two bottom rows are filled first and the lowest is then painted over, leaving one row of
    // each colour. They match the two rows that DrawTabButton keeps out of a tab's body.
    FillRect(p, QRectF(r.left(), r.bottom() - 2, r.width(), 2), Res("lx.highlight.inactive.clr"));
    FillRect(p, QRectF(r.left(), r.bottom() - 1, r.width(), 1), Res("lx.border.bl.clr"));
  } else if (lookup == QLatin1String("lx.tabbarbutton.3.style")) {
    DrawTabButton(p, r, st);
  } else if (lookup == QLatin1String("lx.button.style") ||
             lookup == QLatin1String("lx.buttonbk.style")) {
    DrawButtonBackground(p, r, st);
  } else if (lookup == QLatin1String("lx.combobox.style")) {
    DrawButtonBackground(p, r, st);
    // The arrow is centred in the last 16 units: in a box 100 wide it is centred at 92 and runs
    // from 88 to 96.
    DrawDownArrow(p, QRectF(r.right() - 16, r.top(), 16, r.height()),
                  Res("lx.toolbutton.text.clr", st.state));
  } else if (lookup == QLatin1String("lx.edit.style")) {
    // Focus is the only thing that changes an edit's frame; st.state is not consulted.
    const qreal stroke = st.focused ? 2.0 : 1.0;
    FillRect(p, r, Res("lx.window.bk1.clr"));
    p.setPen(
        QPen(Res("lx.edit.stroke.clr", st.focused ? TlxStyleState::Focused : TlxStyleState::Normal),
             stroke));
    p.setBrush(Qt::NoBrush);
    p.drawRect(Inset(r, stroke));
  } else if (lookup == QLatin1String("lx.window.popup.style") ||
             lookup == QLatin1String("lx.listbox.popup.style")) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Res("lx.border.clr"), 1));
    // Both popups share the frame and differ only in their fill.
    p.setBrush(Res(lookup == QLatin1String("lx.listbox.popup.style") ? "lx.window.bk1.clr"
                                                                     : "lx.window.bk2.clr"));
    p.drawRoundedRect(Inset(r, 1), 4, 4);
    p.restore();
  }
  // "lx.empty.style" and the text-only templates draw no background.
}

// Cases that return have painted the element completely; the others break out to Fusion at the
// end.
void TlxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                             QPainter* painter, const QWidget* widget) const {
  const bool enabled = (option->state & State_Enabled) != 0;
  switch (element) {
    case PE_PanelLineEdit: {
      TlxDrawState st;
      st.focused = (option->state & State_HasFocus) != 0;
      st.enabled = enabled;
      DrawTemplate(*painter, QStringLiteral("lx.edit.style"), option->rect, st);
      return;
    }
    case PE_FrameLineEdit:
    case PE_FrameFocusRect:
      return;  // the stroke of each template shows focus
    case PE_IndicatorCheckBox: {
      const QRectF box = option->rect;
      const bool focused = (option->state & State_HasFocus) != 0;
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing, true);
      painter->fillRect(box, Res("lx.window.bk1.clr"));
      painter->setPen(QPen(
          Res("lx.edit.stroke.clr", focused ? TlxStyleState::Focused : TlxStyleState::Normal), 1));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(Inset(box, 1));
      // On is tested before NoChange, so the tick wins over the square. In a 14 unit box at the
      // origin the tick runs from (3, 7) through (5.88, 10.5) to (11, 3.5).
      if (option->state & State_On) {
        QPainterPath tick;
        tick.moveTo(box.left() + 3, box.center().y());
        tick.lineTo(box.left() + box.width() * 0.42, box.bottom() - 3.5);
        tick.lineTo(box.right() - 3, box.top() + 3.5);
        painter->setPen(
            QPen(Res("lx.toolbutton.text.clr"), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(tick);
      } else if (option->state & State_NoChange) {
        const QRectF square(box.center().x() - 4, box.center().y() - 4, 8, 8);
        painter->fillRect(square, Res("lx.window.text.clr"));
      }
      painter->restore();
      return;
    }
    case PE_PanelItemViewItem: {
      // Selection takes precedence over hover. A row in neither state paints nothing here, which
      // leaves the view's background visible.
      if (option->state & State_Selected) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Res("lx.highlight.clr"));
        painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 0, -1, 0), 2, 2);
        painter->restore();
      } else if (option->state & State_MouseOver) {
        painter->fillRect(option->rect, Res("lx.highlight.2.clr"));
      }
      return;
    }
    default:
      break;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TlxStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
  switch (element) {
    case CE_CheckBoxLabel: {
      const auto* o = qstyleoption_cast<const QStyleOptionButton*>(option);
      // The cast gives null when the option is of another type; the element then goes to Fusion.
      if (o == nullptr) break;
      TlxDrawState st;
      st.enabled = (option->state & State_Enabled) != 0;
      painter->save();
      // TextColor has no branch for this name, so the label takes the window text colour, at half
      // alpha when disabled.
      painter->setPen(TextColor(QStringLiteral("lx.checkbox.style"), st));
      painter->drawText(option->rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic,
                        o->text);
      painter->restore();
      return;
    }
    // Handling the whole control here bypasses the separate groove, contents and label elements,
    // so no percentage text is drawn.
    case CE_ProgressBar: {
      const auto* o = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
      if (o == nullptr) break;
      DrawProgressBar(*painter, *o, widget);
      return;
    }
    default:
      break;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void TlxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const {
  if (control == CC_ScrollBar) {
    // Tracks without fill; the thumb a rounded rectangle 2 units clear of the track's edges.
    const QRect thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
    if (!thumb.isEmpty()) {
      const bool hot =
          (option->activeSubControls & SC_ScrollBarSlider) && (option->state & State_MouseOver);
      const bool pressed =
          (option->activeSubControls & SC_ScrollBarSlider) && (option->state & State_Sunken);
      // A pressed thumb is usually under the mouse too, so pressed has to be tested before hot.
      const TlxStyleState st = pressed ? TlxStyleState::Selected
                               : hot   ? TlxStyleState::Hot
                                       : TlxStyleState::Normal;
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing, true);
      painter->setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
      painter->setBrush(Res("lx.scrollbar.thumb.fill.clr", st));
      // The 1 unit pen adds half a unit outside the path: in a 16 wide track the path runs from
      // 2.5 to 13.5 and the stroke from 2 to 14.
      painter->drawRoundedRect(QRectF(thumb).adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
      painter->restore();
    }
    return;
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect TlxStyle::subElementRect(SubElement element, const QStyleOption* option,
                               const QWidget* widget) const {
  switch (element) {
    case SE_CheckBoxIndicator: {
      const QRect& r = option->rect;
      // Centres the box in its column: (18 - 14) / 2 = 2 from the left. In a row 20 high it starts
      // 3 from the top.
      const int off = (kCheckBoxColumn - kCheckBoxBox) / 2;
      return QRect(r.left() + off, r.top() + (r.height() - kCheckBoxBox) / 2, kCheckBoxBox,
                   kCheckBoxBox);
    }
    case SE_CheckBoxContents: {
      const QRect& r = option->rect;
      // The label starts at 18 + 3 = 21. sizeFromContents adds the same 21 to the text width, so
      // changing one alone would clip the label or leave a gap.
      return QRect(r.left() + kCheckBoxColumn + 3, r.top(), r.width() - kCheckBoxColumn - 3,
                   r.height());
    }
    case SE_CheckBoxClickRect:
      // The entire rectangle reacts to clicks, label and padding included.
      return option->rect;
    case SE_CheckBoxFocusRect:
      return QRect();
    default:
      break;
  }
  return QProxyStyle::subElementRect(element, option, widget);
}

int TlxStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                          const QWidget* widget) const {
  switch (metric) {
    case PM_ScrollBarExtent:
      return 16;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
      return kCheckBoxBox;
    case PM_CheckBoxLabelSpacing:
      // Gives 7, so that indicator width plus spacing is 14 + 7 = 21, the same label offset as in
      // subElementRect.
      return kCheckBoxColumn - kCheckBoxBox + 3;
    case PM_ScrollView_ScrollBarOverlap:
      // No overlap: scroll bars take room beside the viewport instead of covering its edge.
      return 0;
    default:
      break;
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize TlxStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const {
  if (type == CT_CheckBox) {
    // A label of 50 by 13 gives 71 by 18; the minimum height leaves 2 units above and below the
    // box.
    return QSize(size.width() + kCheckBoxColumn + 3, std::max(size.height(), kCheckBoxBox + 4));
  }
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

}  // namespace lx
