#pragma once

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

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void ApplyLook();
};

}  // namespace lx
