/*
 * Paints a bitmap when one is set, and otherwise the picture its helper refers to. A new bitmap, a
 * new AutoHide value and the helper's change callback all lead to PictureChanged, which settles
 * visibility before it asks for a repaint.
 */
#include "kit/Glyph.h"

#include <QPainter>
#include <cmath>

namespace lx {

TlxGlyph::TlxGlyph(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  setFocusPolicy(Qt::NoFocus);
  resize(16, 16);
  picture_.OnChanged = [this] { PictureChanged(); };
  PictureChanged();
}

void TlxGlyph::SetBitmap(const QImage& bitmap) {
  bitmap_ = bitmap;
  PictureChanged();
}

void TlxGlyph::SetAutoHide(bool v) {
  autoHide_ = v;
  PictureChanged();
}

void TlxGlyph::SetStretch(bool v) {
  stretch_ = v;
  update();
}

void TlxGlyph::PictureChanged() {
  const bool hide = autoHide_ && !HasContent();
  // hiddenByAuto_ records that the glyph hid itself. A glyph that its owner had already hidden
  // leaves the flag clear, so new content does not bring it back.
  if (hide && !isHidden()) {
    hiddenByAuto_ = true;
    setVisible(false);
  } else if (!hide && hiddenByAuto_) {
    hiddenByAuto_ = false;
    setVisible(true);
  }
  update();
}

void TlxGlyph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (!bitmap_.isNull()) {
    if (stretch_) {
      p.drawImage(QRectF(rect()), bitmap_);
    } else {
      // Centres the bitmap unscaled: 10 pixels in a width of 16 start at x = 3. A larger bitmap
      // starts at a negative offset and is clipped equally on both sides.
      const QRectF r(
          QPointF((width() - bitmap_.width()) / 2.0, (height() - bitmap_.height()) / 2.0),
          QSizeF(bitmap_.size()));
      p.drawImage(r, bitmap_);
    }
    return;
  }
  if (!picture_.Valid()) return;
  const QRectF target = picture_.GetBitmapRect(QRectF(rect()));
  // Rendered in device pixels but drawn into the logical rectangle: a 36 x 36 target at scale 1.5
  // gets a 54 x 54 image, which keeps it sharp.
  const double scale = devicePixelRatioF();
  const QSize pixels(int(std::lround(target.width() * scale)),
                     int(std::lround(target.height() * scale)));
  const QImage& img = picture_.Render(pixels);
  if (!img.isNull()) p.drawImage(target, img);
}

}  // namespace lx
