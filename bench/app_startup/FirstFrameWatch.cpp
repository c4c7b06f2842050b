/*
 * Listens to the window's events until the first paint and then queues a single callback; the
 * event itself is passed on, so the window still paints normally.
 */
#include "FirstFrameWatch.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace lx::bench {

FirstFrameWatch::FirstFrameWatch(QWidget& window, std::function<void()> onFrame)
    : QObject(&window), onFrame_(std::move(onFrame)) {
  window.installEventFilter(this);
}

bool FirstFrameWatch::eventFilter(QObject* watched, QEvent* event) {
  if (!seen_ && event->type() == QEvent::Paint) {
    seen_ = true;
    // With `this` as context, the queued call is dropped if the watch is destroyed first.
    QTimer::singleShot(0, this, [this] { onFrame_(); });
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace lx::bench
