#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <vector>

namespace lx {

// The PNG renderings the build made of an SVG document (":/lx/prerendered/<SHA-1>/<width>.png"),
// for a kit without an SVG renderer. Draws the document at any size from the nearest rendering:
// at a width that was rendered, the very pixels the renderer drew; in between, the next larger
// rendering scaled down.
class TlxSvgRasterSet {
 public:
  // Where the build puts a document's renderings: the folder named by the SHA-1 of its bytes, and
  // the PNG text entry that records its view box ("width height").
  static QString FolderName(const QByteArray& svg);
  static QString ViewBoxKey() { return QStringLiteral("ViewBox"); }

  // Finds the renderings of this document; false when the build made none.
  bool Load(const QByteArray& svg);
  bool Empty() const { return images_.empty(); }
  // The document's own size (its view box), as the renderings record it.
  QSizeF Size() const { return size_; }
  // As TlxSVGImage::RenderToBitmap: a transparent image of width x height pixels, the drawing
  // fitted and centred when maintainAspect is set, stretched otherwise.
  void Render(QImage& bitmap, int width, int height, bool maintainAspect) const;

 private:
  std::vector<QImage> images_;  // by width, smallest first
  QSizeF size_;
};

}  // namespace lx
