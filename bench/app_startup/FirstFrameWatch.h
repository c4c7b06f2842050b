#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace lx::bench {

// Calls `onFrame` once, when the first frame of `window` has been painted: the first paint
// event the window receives starts that frame, and a zero timer queued there runs after the
// paint pass and its flush have returned to the event loop.
class FirstFrameWatch : public QObject {
 public:
  FirstFrameWatch(QWidget& window, std::function<void()> onFrame);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onFrame_;
  bool seen_ = false;
};

}  // namespace lx::bench
