/*
 * Holds an SVG as text, measures it when the text is set, and draws it on request. Drawing goes
 * through QSvgRenderer or, without that module, through the raster set loaded in SetText.
 * FitAspect does the fitting and centring.
 */
#include "kit/SVGImage.h"

#include <QFile>
#include <QPainter>

#include "kit/SvgRasterSet.h"

#if LX_KIT_QTSVG
#include <QSvgRenderer>
#endif

namespace lx {

QRectF FitAspect(const QRectF& r, double aspect) {
  // Without a usable aspect or area the rectangle is returned unchanged, which also avoids
  // dividing by zero.
  if (aspect <= 0 || r.isEmpty()) return r;
  double w = r.width();
  double h = w / aspect;
  // In a 100 x 100 box, aspect 2 gives 100 x 50 placed 25 down. Aspect 0.5 first gives height 200,
  // so the height is cut to 100 and the width becomes 50, placed 25 in.
  if (h > r.height()) {
    h = r.height();
    w = h * aspect;
  }
  return QRectF(r.left() + (r.width() - w) / 2, r.top() + (r.height() - h) / 2, w, h);
}

TlxSVGImage::TlxSVGImage() = default;
TlxSVGImage::TlxSVGImage(QByteArray svg) {
  SetText(std::move(svg));
}
TlxSVGImage::~TlxSVGImage() = default;

void TlxSVGImage::SetText(QByteArray svg) {
  text_ = std::move(svg);
#if LX_KIT_QTSVG
  QSvgRenderer renderer(text_);
  valid_ = renderer.isValid();
  viewBox_ = valid_ ? renderer.viewBoxF() : QRectF();
#else
  rasters_ = std::make_unique<TlxSvgRasterSet>();
  valid_ = rasters_->Load(text_);
  viewBox_ = valid_ ? QRectF(QPointF(0, 0), rasters_->Size()) : QRectF();
#endif
}

bool TlxSVGImage::LoadFromFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return LoadFromStream(f);
}

bool TlxSVGImage::LoadFromStream(QIODevice& stream) {
  SetText(stream.readAll());
  return valid_;
}

bool TlxSVGImage::SaveToStream(QIODevice& stream) const {
  // A short write and the error result -1 both differ from the size, so both return false.
  return stream.write(text_) == text_.size();
}

void TlxSVGImage::RenderToBitmap(QImage& bitmap, int width, int height, bool maintainAspect) const {
#if LX_KIT_QTSVG
  // Negative sizes become 0, and an image with a zero side is null, which ends the call on the
  // next line.
  bitmap = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32_Premultiplied);
  if (bitmap.isNull()) return;
  bitmap.fill(Qt::transparent);
  if (Empty()) return;
  QSvgRenderer renderer(text_);
  QPainter p(&bitmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF all(0, 0, width, height);
  renderer.render(&p, maintainAspect ? FitAspect(all, AspectRatio()) : all);
#else
  if (rasters_) {
    rasters_->Render(bitmap, width, height, maintainAspect);
  } else {
    bitmap = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32_Premultiplied);
    if (!bitmap.isNull()) bitmap.fill(Qt::transparent);
  }
#endif
}

}  // namespace lx
