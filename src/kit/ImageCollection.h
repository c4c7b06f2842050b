#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "kit/SVGImage.h"

namespace lx {

// One named image of a collection: an SVG document or a bitmap.
struct TlxImageCollectionItem {
  QString Name;
  std::shared_ptr<TlxSVGImage> Svg;  // set for SVG items
  QImage Bitmap;                     // set for bitmap items
  double AspectRatio() const;
};

// A named collection of images. Registered in TlxImageCollectionList while it exists.
class TlxImageCollection : public QObject {
  Q_OBJECT
 public:
  explicit TlxImageCollection(const QString& name, QObject* parent = nullptr);
  ~TlxImageCollection() override;

  QString Name() const { return objectName(); }
  void AddSvg(const QString& name, QByteArray svg);
  void AddBitmap(const QString& name, QImage bitmap);
  const std::vector<TlxImageCollectionItem>& Items() const { return items_; }

  // The first item of that name (ignoring case) that holds that kind of image; nullptr otherwise.
  const TlxSVGImage* GetSVG(const QString& name) const;
  const QImage* GetBitmap(const QString& name) const;

 private:
  std::vector<TlxImageCollectionItem> items_;
};

}  // namespace lx
