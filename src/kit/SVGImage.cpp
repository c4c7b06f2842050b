#include "kit/SVGImage.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace lx {

QRectF FitAspect(const QRectF& r, double aspect) {
  if (aspect <= 0 || r.isEmpty()) return r;
  double w = r.width();
  double h = w / aspect;
  if (h > r.height()) {
    h = r.height();
    w = h * aspect;
  }
  return QRectF(r.left() + (r.width() - w) / 2, r.top() + (r.height() - h) / 2, w, h);
}

void TlxSVGImage::SetText(QByteArray svg) {
  text_ = std::move(svg);
  QSvgRenderer renderer(text_);
  valid_ = renderer.isValid();
  view_box_ = valid_ ? renderer.viewBoxF() : QRectF();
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
  return stream.write(text_) == text_.size();
}

void TlxSVGImage::RenderToBitmap(QImage& bitmap, int width, int height,
                                 bool maintain_aspect) const {
  bitmap = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32_Premultiplied);
  if (bitmap.isNull()) return;
  bitmap.fill(Qt::transparent);
  if (Empty()) return;
  QSvgRenderer renderer(text_);
  QPainter p(&bitmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF all(0, 0, width, height);
  renderer.render(&p, maintain_aspect ? FitAspect(all, AspectRatio()) : all);
}

}  // namespace lx
