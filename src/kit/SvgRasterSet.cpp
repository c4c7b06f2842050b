#include "kit/SvgRasterSet.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPainter>
#include <algorithm>

#include "kit/SVGImage.h"

namespace lx {

QString TlxSvgRasterSet::FolderName(const QByteArray& svg) {
  return QString::fromLatin1(QCryptographicHash::hash(svg, QCryptographicHash::Sha1).toHex());
}

bool TlxSvgRasterSet::Load(const QByteArray& svg) {
  images_.clear();
  size_ = QSizeF();
  const QDir folder(QStringLiteral(":/lx/prerendered/") + FolderName(svg));
  for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
    QImage image(folder.filePath(name));
    if (image.isNull()) continue;
    if (size_.isEmpty()) {
      const QStringList parts = image.text(ViewBoxKey()).split(QLatin1Char(' '));
      if (parts.size() == 2) size_ = QSizeF(parts[0].toDouble(), parts[1].toDouble());
    }
    images_.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
  std::sort(images_.begin(), images_.end(),
            [](const QImage& a, const QImage& b) { return a.width() < b.width(); });
  if (size_.isEmpty()) images_.clear();
  return !images_.empty();
}

void TlxSvgRasterSet::Render(QImage& bitmap, int width, int height, bool maintainAspect) const {
  bitmap = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32_Premultiplied);
  if (bitmap.isNull()) return;
  bitmap.fill(Qt::transparent);
  if (images_.empty()) return;
  const QRectF all(0, 0, width, height);
  const double aspect = size_.height() > 0 ? size_.width() / size_.height() : 1.0;
  const QRectF target = maintainAspect ? FitAspect(all, aspect) : all;
  // The smallest rendering that covers the target; the largest when none does.
  auto it = std::find_if(images_.begin(), images_.end(), [&](const QImage& image) {
    return image.width() >= target.width() - 1e-6 && image.height() >= target.height() - 1e-6;
  });
  const QImage& source = it != images_.end() ? *it : images_.back();
  QPainter p(&bitmap);
  // Scaled whole-pixel to whole-pixel where it can be (a rendering of the very size is drawn as
  // it is): QImage averages the pixels it drops, where the painter's smooth transform only
  // interpolates between neighbours.
  const QRect whole = target.toAlignedRect();
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (QRectF(whole) == target) {
    p.drawImage(whole.topLeft(),
                source.scaled(whole.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  } else {
    p.drawImage(target, source);
  }
}

}  // namespace lx
