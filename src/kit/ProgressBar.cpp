/*
 * Drives the highlight of a progress bar with an endless animation from one highlight width left
 * of the bar to one right of it. Each step is stored in a property of the widget and asks for a
 * repaint. Showing or resizing restarts the sweep, and hiding stops it.
 */
#include "kit/ProgressBar.h"

#include <QVariantAnimation>
#include <cmath>

#include "kit/Style.h"

namespace lx {

TlxProgressBar::TlxProgressBar(QWidget* parent) : QProgressBar(parent) {
  TlxStyle::SetStyleLookupOf(this, QStringLiteral("lx.progressbar.style"));
  setTextVisible(false);
  setRange(0, 100);
  setValue(0);
  sweep_ = new QVariantAnimation(this);
  sweep_->setLoopCount(-1);
  connect(sweep_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    setProperty("lxSweep", v);
    update();
  });
}

TlxProgressBar::~TlxProgressBar() {
  sweep_->stop();
}

void TlxProgressBar::SetStyle(TlxProgressBarStyle s) {
  style_ = s;
  setProperty("lxMarquee", s == pbstMarquee);
  update();
}

int TlxProgressBar::SweepDurationMs() const {
  const double distance = SweepEnd() - SweepStart();
  // Speed stays constant: a 650 pixel bar sweeps 950 in 3000 ms, a 175 pixel bar sweeps 475 in
  // 1500 ms.
  return int(std::lround(kDesignedDurationMs * distance / kDesignedDistance));
}

bool TlxProgressBar::SweepRunning() const {
  return sweep_->state() == QAbstractAnimation::Running;
}

void TlxProgressBar::RestartSweep() {
  sweep_->stop();
  // A resize before the first show ends here; showEvent starts the sweep later.
  if (!isVisible()) return;
  sweep_->setStartValue(SweepStart());
  sweep_->setEndValue(SweepEnd());
  sweep_->setDuration(std::max(1, SweepDurationMs()));
  sweep_->start();
}

void TlxProgressBar::showEvent(QShowEvent* e) {
  QProgressBar::showEvent(e);
  RestartSweep();
}

void TlxProgressBar::hideEvent(QHideEvent* e) {
  QProgressBar::hideEvent(e);
  sweep_->stop();
}

void TlxProgressBar::resizeEvent(QResizeEvent* e) {
  QProgressBar::resizeEvent(e);
  RestartSweep();
}

}  // namespace lx
