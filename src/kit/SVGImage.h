#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>

class QIODevice;

namespace lx {

class TlxSvgRasterSet;

// An SVG document held as text; its size is that of its view box. A build without Qt's SVG
// module draws the document from the PNG renderings the build made of it (TlxSvgRasterSet); a
// document the build did not render is empty there.
class TlxSVGImage {
 public:
  TlxSVGImage();
  explicit TlxSVGImage(QByteArray svg);
  ~TlxSVGImage();
  TlxSVGImage(const TlxSVGImage&) = delete;
  TlxSVGImage& operator=(const TlxSVGImage&) = delete;

  void SetText(QByteArray svg);
  const QByteArray& Text() const { return text_; }
  bool Empty() const { return text_.isEmpty() || !valid_; }
  double Width() const { return viewBox_.width(); }
  double Height() const { return viewBox_.height(); }
  double AspectRatio() const { return Height() > 0 ? Width() / Height() : 1.0; }

  bool LoadFromFile(const QString& path);
  bool LoadFromStream(QIODevice& stream);
  bool SaveToStream(QIODevice& stream) const;
  // Renders into a transparent image of Width x Height pixels; with MaintainAspect the drawing is
  // fitted and centred.
  void RenderToBitmap(QImage& bitmap, int width, int height, bool maintainAspect) const;

 private:
  QByteArray text_;
  QRectF viewBox_;
  bool valid_ = false;
  std::unique_ptr<TlxSvgRasterSet> rasters_;  // without the SVG module only
};

// The largest rectangle of the given aspect (width / height) that fits in r, centred in it.
QRectF FitAspect(const QRectF& r, double aspect);

}  // namespace lx
