#pragma once

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace lx {

class TlxUiInbox;

// The side of an inbox that other threads hold. It outlives the inbox: once the inbox is gone,
// a post is dropped and answers false, so a thread that outlives the window learns to stop.
class TlxUiInboxChannel {
 public:
  using Step = std::function<void()>;

  // Queues `step` to run on the UI thread after every step posted before it. Never waits for
  // the UI thread.
  bool Post(Step step);

 private:
  friend class TlxUiInbox;

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Step> steps_;
  TlxUiInbox* receiver_ = nullptr;
};

// Steps that other threads hand to the UI thread, run there in the order handed. The queue is
// our own and guarded by a mutex; a queued call that carries no data only wakes the UI thread.
// That keeps every hand-over visible to ThreadSanitizer, which cannot see inside Qt's event
// queue.
class TlxUiInbox : public QObject {
  Q_OBJECT
 public:
  explicit TlxUiInbox(QObject* parent = nullptr);
  ~TlxUiInbox() override;
  TlxUiInbox(const TlxUiInbox&) = delete;
  TlxUiInbox& operator=(const TlxUiInbox&) = delete;

  const std::shared_ptr<TlxUiInboxChannel>& Channel() const { return channel_; }

  // Waits up to `timeout` for a step to arrive; true when one is waiting.
  bool WaitForStep(std::chrono::milliseconds timeout);

 public slots:
  // Runs every waiting step, one at a time (a step may post further steps or drain again).
  void Drain();

 private:
  std::shared_ptr<TlxUiInboxChannel> channel_;
};

}  // namespace lx
