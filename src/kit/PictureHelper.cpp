/*
 * Finds a picture, embedded or from a named collection, and renders it to a bitmap that is kept
 * for one pixel size. Setters and collection changes all end in Invalidate, which drops that
 * bitmap and then raises OnChanged. Where both forms exist, the SVG is preferred to the bitmap for
 * measuring as well as rendering.
 */
#include "kit/PictureHelper.h"

#include <QPainter>
#include <cmath>

#include "kit/ImageCollection.h"
#include "kit/ImageCollectionList.h"

namespace lx {

TlxPictureHelper::TlxPictureHelper() = default;

TlxPictureHelper::~TlxPictureHelper() {
  // The registered callback captures this object, so it must not outlive it.
  if (link_ != 0) TlxImageCollectionList::UnRegisterChanges(link_);
}

void TlxPictureHelper::Relink() {
  if (link_ != 0) TlxImageCollectionList::UnRegisterChanges(link_);
  link_ = 0;
  if (!collection_.isEmpty()) {
    link_ = TlxImageCollectionList::RegisterChanges(collection_, [this] { Invalidate(); });
  }
}

void TlxPictureHelper::Invalidate() {
  cache_ = QImage();
  cacheSize_ = QSize();
  // Raised last, so a listener that renders at once gets a new bitmap and not the old one.
  if (OnChanged) OnChanged();
}

void TlxPictureHelper::SetImageCollectionName(const QString& name) {
  if (name == collection_) return;
  collection_ = name;
  // Relinking also happens for an empty name: the old link is dropped and none is made.
  Relink();
  Invalidate();
}

void TlxPictureHelper::SetImageName(const QString& name) {
  if (name == image_) return;
  image_ = name;
  Invalidate();
}

void TlxPictureHelper::SetEmbeddedSvg(QByteArray svg) {
  // An empty array removes the embedded SVG, and the collection item can show again.
  embeddedSvg_ = svg.isEmpty() ? nullptr : std::make_unique<TlxSVGImage>(std::move(svg));
  Invalidate();
}

void TlxPictureHelper::SetEmbeddedBitmap(QImage bitmap) {
  embeddedBitmap_ = std::move(bitmap);
  Invalidate();
}

const TlxSVGImage* TlxPictureHelper::GetSVGImage() const {
  // An embedded SVG that did not load is passed over in favour of the collection.
  if (embeddedSvg_ && !embeddedSvg_->Empty()) return embeddedSvg_.get();
  if (image_.isEmpty()) return nullptr;
  const TlxImageCollection* c = TlxImageCollectionList::FindImageCollection(collection_);
  return c != nullptr ? c->GetSVG(image_) : nullptr;
}

const QImage* TlxPictureHelper::GetBitmap() const {
  if (!embeddedBitmap_.isNull()) return &embeddedBitmap_;
  if (image_.isEmpty()) return nullptr;
  const TlxImageCollection* c = TlxImageCollectionList::FindImageCollection(collection_);
  return c != nullptr ? c->GetBitmap(image_) : nullptr;
}

double TlxPictureHelper::Width() const {
  if (const TlxSVGImage* svg = GetSVGImage()) return svg->Width();
  if (const QImage* bmp = GetBitmap()) return bmp->width();
  return 0;
}

double TlxPictureHelper::Height() const {
  if (const TlxSVGImage* svg = GetSVGImage()) return svg->Height();
  if (const QImage* bmp = GetBitmap()) return bmp->height();
  return 0;
}

const QImage& TlxPictureHelper::Render(QSize pixelSize) {
  // A null cache never counts as a hit, so a picture that was not found is looked up again on the
  // next call, even at the same size.
  if (pixelSize == cacheSize_ && !cache_.isNull()) return cache_;
  cache_ = QImage();
  cacheSize_ = pixelSize;
  if (pixelSize.isEmpty()) return cache_;
  if (const TlxSVGImage* svg = GetSVGImage()) {
    svg->RenderToBitmap(cache_, pixelSize.width(), pixelSize.height(), true);
  } else if (const QImage* bmp = GetBitmap()) {
    cache_ = QImage(pixelSize, QImage::Format_ARGB32_Premultiplied);
    cache_.fill(Qt::transparent);
    QPainter p(&cache_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A 200 x 100 bitmap has aspect 2; in 64 x 64 pixels it is drawn 64 x 32, starting 16 pixels
    // down, with the rest transparent.
    const double aspect = bmp->height() > 0 ? double(bmp->width()) / bmp->height() : 1.0;
    p.drawImage(FitAspect(QRectF(QPointF(0, 0), QSizeF(pixelSize)), aspect), *bmp);
  }
  return cache_;
}

QRectF TlxPictureHelperBS::GetBitmapRect(const QRectF& container) const {
  const QSizeF natural(Width(), Height());
  if (!ScaleSize) return QRectF(container.topLeft(), natural);
  const QRectF inner = container.marginsRemoved(Borders);
  const double aspect = natural.height() > 0 ? natural.width() / natural.height() : 1.0;
  return FitAspect(inner, aspect);
}

}  // namespace lx
