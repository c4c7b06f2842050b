#pragma once

#include <QImage>
#include <QWidget>

#include "kit/PictureHelper.h"

namespace lx {

// Draws a bitmap, or else the picture its reference names, at the display's scale. With AutoHide
// it is invisible while it has nothing to draw.
class TlxGlyph : public QWidget {
  Q_OBJECT
 public:
  explicit TlxGlyph(QWidget* parent = nullptr);

  TlxPictureHelperBS& PictureHelper() { return picture_; }
  const QImage& Bitmap() const { return bitmap_; }
  void SetBitmap(const QImage& bitmap);
  bool AutoHide() const { return autoHide_; }
  void SetAutoHide(bool v);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  bool HasContent() const { return !bitmap_.isNull() || picture_.Valid(); }
  // Re-evaluates AutoHide; called when the picture reference changes.
  void PictureChanged();

  QSize sizeHint() const override { return QSize(16, 16); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  TlxPictureHelperBS picture_;
  QImage bitmap_;
  bool autoHide_ = true;
  bool stretch_ = false;
  bool hiddenByAuto_ = false;
};

}  // namespace lx
