#pragma once

#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

#include "kit/SVGImage.h"

namespace lx {

// A reference to a picture: an embedded SVG or bitmap, or an item of a named image collection.
// Keeps the last rendered bitmap and renders again only for another pixel size.
class TlxPictureHelper {
 public:
  TlxPictureHelper();
  virtual ~TlxPictureHelper();
  TlxPictureHelper(const TlxPictureHelper&) = delete;
  TlxPictureHelper& operator=(const TlxPictureHelper&) = delete;

  QString ImageCollectionName() const { return collection_; }
  void SetImageCollectionName(const QString& name);
  QString ImageName() const { return image_; }
  void SetImageName(const QString& name);
  void SetEmbeddedSvg(QByteArray svg);
  void SetEmbeddedBitmap(QImage bitmap);

  const TlxSVGImage* GetSVGImage() const;
  const QImage* GetBitmap() const;
  double Width() const;
  double Height() const;
  bool Valid() const { return GetSVGImage() != nullptr || GetBitmap() != nullptr; }

  // The picture at exactly that pixel size, aspect kept; null when there is nothing to draw.
  const QImage& Render(QSize pixelSize);

  // Raised when the picture may look different (names changed, the collection changed).
  std::function<void()> OnChanged;

 private:
  void Invalidate();
  void Relink();

  QString collection_;
  QString image_;
  std::unique_ptr<TlxSVGImage> embeddedSvg_;
  QImage embeddedBitmap_;
  QImage cache_;
  QSize cacheSize_;
  int link_ = 0;
};

// A picture reference that can fit its picture into a container.
class TlxPictureHelperBS : public TlxPictureHelper {
 public:
  bool ScaleSize = false;
  QMarginsF Borders;
  // ScaleSize on: the natural size fitted (aspect kept, centred) into Container less Borders.
  // Off: the natural size at the container's top-left corner.
  QRectF GetBitmapRect(const QRectF& container) const;
};

}  // namespace lx
