#pragma once

#include <QColor>
#include <QLabel>

namespace lx {

// A label in the kit's text colours ("lx.label.style" or "lx.label.semibold.style"). Sizes itself
// to its text and is never a tab stop.
class TlxLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TlxLabel(QWidget* parent = nullptr);
  explicit TlxLabel(const QString& text, QWidget* parent = nullptr);

  QString StyleLookup() const;
  void SetStyleLookup(const QString& lookup);
  // A font size of the label's own, in pixels; it outlasts style changes. 0: the style's size.
  double FontSize() const { return fontSize_; }
  void SetFontSize(double px);
  // Off (the default): one line that clips where the label ends; its text never widens the
  // window. On: the text wraps at the label's width and its height follows the width in a layout.
  bool WordWrap() const { return wordWrap(); }
  void SetWordWrap(bool v) { setWordWrap(v); }

  // A text colour of the label's own instead of the style's; an invalid colour returns to the
  // style's.
  QColor TextColor() const { return textColor_; }
  void SetTextColor(const QColor& color);

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void ApplyLook();
  void ApplyFont();
  QColor WantedTextColor() const;

  double fontSize_ = 0;
  QColor textColor_;
};

}  // namespace lx
