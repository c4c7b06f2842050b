/*
 * Stores named SVG documents and bitmaps in the order they were added and finds them again by
 * name. A collection announces itself to the process-wide list while it lives, and each addition
 * reports a change under the collection's name.
 */
#include "kit/ImageCollection.h"

#include "kit/ImageCollectionList.h"

namespace lx {

double TlxImageCollectionItem::AspectRatio() const {
  if (Svg) return Svg->AspectRatio();
  if (!Bitmap.isNull() && Bitmap.height() > 0) return double(Bitmap.width()) / Bitmap.height();
  return 1.0;
}

TlxImageCollection::TlxImageCollection(const QString& name, QObject* parent) : QObject(parent) {
  // The name has to be set before Register, which announces the change under it.
  setObjectName(name);
  TlxImageCollectionList::Register(this);
}

TlxImageCollection::~TlxImageCollection() {
  TlxImageCollectionList::Unregister(this);
}

void TlxImageCollection::AddSvg(const QString& name, QByteArray svg) {
  items_.push_back({name, std::make_shared<TlxSVGImage>(std::move(svg)), QImage()});
  TlxImageCollectionList::Changed(Name());
}

void TlxImageCollection::AddBitmap(const QString& name, QImage bitmap) {
  items_.push_back({name, nullptr, std::move(bitmap)});
  TlxImageCollectionList::Changed(Name());
}

const TlxSVGImage* TlxImageCollection::GetSVG(const QString& name) const {
  for (const auto& item : items_) {
    if (item.Svg && item.Name.compare(name, Qt::CaseInsensitive) == 0) return item.Svg.get();
  }
  return nullptr;
}

// The result points into items_, so a later AddSvg or AddBitmap may move the vector and leave it
// dangling. GetSVG's result points to a separately allocated object and survives that.
const QImage* TlxImageCollection::GetBitmap(const QString& name) const {
  for (const auto& item : items_) {
    if (!item.Bitmap.isNull() && item.Name.compare(name, Qt::CaseInsensitive) == 0) {
      return &item.Bitmap;
    }
  }
  return nullptr;
}

}  // namespace lx
