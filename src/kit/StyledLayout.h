#pragma once

#include <QWidget>

namespace lx {

// A plain container drawn with a template ("lx.window.bk1.style", "lx.buttonbar.style", ...).
// Takes no focus; clicks on its background reach what lies below.
class TlxStyledLayout : public QWidget {
  Q_OBJECT
 public:
  explicit TlxStyledLayout(QWidget* parent = nullptr);
  explicit TlxStyledLayout(const QString& styleLookup, QWidget* parent = nullptr);

  QString StyleLookup() const;
  void SetStyleLookup(const QString& lookup);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
};

}  // namespace lx
