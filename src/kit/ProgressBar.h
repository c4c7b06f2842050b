#pragma once

#include <QProgressBar>

class QVariantAnimation;

namespace lx {

enum TlxProgressBarStyle { pbstNormal, pbstMarquee };

// A progress bar with the kit's sweeping highlight. The sweep runs from one highlight width before
// the left edge to one past the right edge at a constant speed, repeating while the bar is shown.
class TlxProgressBar : public QProgressBar {
  Q_OBJECT
 public:
  explicit TlxProgressBar(QWidget* parent = nullptr);
  ~TlxProgressBar() override;

  TlxProgressBarStyle Style() const { return style_; }
  void SetStyle(TlxProgressBarStyle s);
  double Min() const { return minimum(); }
  double Max() const { return maximum(); }
  double Value() const { return value(); }
  void SetValue(double v) { setValue(int(v)); }

  static constexpr double kHighlightWidth = 150;
  // The designed sweep: -150 to 800 in 3 seconds.
  static constexpr double kDesignedDistance = 950;
  static constexpr int kDesignedDurationMs = 3000;
  // The sweep's range and duration for the current width.
  double SweepStart() const { return -kHighlightWidth; }
  double SweepEnd() const { return width() + kHighlightWidth; }
  int SweepDurationMs() const;
  bool SweepRunning() const;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void RestartSweep();

  TlxProgressBarStyle style_ = pbstNormal;
  QVariantAnimation* sweep_ = nullptr;
};

}  // namespace lx
