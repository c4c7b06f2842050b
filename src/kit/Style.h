#pragma once

#include <QColor>
#include <QProxyStyle>
#include <QRectF>
#include <QString>

#include "kit/MessageManager.h"
#include "kit/StyleState.h"

class QPainter;
class QWidget;

namespace lx {

// How a control looks right now, as the templates need it.
struct TlxDrawState {
  TlxStyleState state = TlxStyleState::Normal;
  bool framed = false;   // focused button without hover or press: thicker stroke
  bool focused = false;  // edit-like controls
  bool enabled = true;
};

// The kit's look on Qt: the named templates drawn from the colour resources of the active style
// book. Kit controls draw their templates through DrawTemplate; Qt's own widgets inside kit
// controls (scroll bars, list views, line edits, check boxes, progress bars) get the same drawing
// through the proxy overrides. Installed once for the whole application, so that every window
// and dialog shares one look.
class TlxStyle : public QProxyStyle {
  Q_OBJECT
 public:
  TlxStyle();

  // Makes TlxStyle the application's style and keeps palette and windows in step with the
  // interface colour.
  static void Install();
  // The colour of a resource for a state, as a QColor.
  static QColor Color(const char* lookup, TlxStyleState state = TlxStyleState::Normal);
  // Draws the named template ("lx.button.style", ...) into rect.
  static void DrawTemplate(QPainter& p, const QString& lookup, const QRectF& rect,
                           const TlxDrawState& st);
  // The text colour the template gives its caption.
  static QColor TextColor(const QString& lookup, const TlxDrawState& st);
  static QPalette KitPalette();

  // The style lookup a kit control was given (a dynamic property, so that Qt's own widgets can
  // carry one too).
  static QString StyleLookupOf(const QWidget* widget);
  static void SetStyleLookupOf(QWidget* widget, const QString& lookup);

  static constexpr int kCheckBoxColumn = 18;
  static constexpr int kCheckBoxBox = 14;

  // QStyle
  void polish(QPalette& palette) override;
  QPalette standardPalette() const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;

 private:
  void OnInterfaceColorChanged();
  TlxSubscription colourSubscription_;
};

QColor ToQColor(std::uint32_t argb);

}  // namespace lx
