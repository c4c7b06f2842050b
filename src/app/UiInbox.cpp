#include "UiInbox.h"

#include <QMetaObject>

namespace lx {

bool TlxUiInboxChannel::Post(Step step) {
  std::lock_guard lock(mutex_);
  if (receiver_ == nullptr) return false;
  steps_.push_back(std::move(step));
  // Posted under the lock: the inbox cannot be destroyed in between, and Qt drops the wake-up
  // call itself if the inbox goes before it is delivered.
  QMetaObject::invokeMethod(receiver_, "Drain", Qt::QueuedConnection);
  posted_.notify_all();
  return true;
}

TlxUiInbox::TlxUiInbox(QObject* parent)
    : QObject(parent), channel_(std::make_shared<TlxUiInboxChannel>()) {
  channel_->receiver_ = this;
}

TlxUiInbox::~TlxUiInbox() {
  std::deque<TlxUiInboxChannel::Step> dropped;
  {
    std::lock_guard lock(channel_->mutex_);
    channel_->receiver_ = nullptr;
    dropped.swap(channel_->steps_);
  }
  // The dropped steps are destroyed outside the lock: what they captured may be large.
}

bool TlxUiInbox::WaitForStep(std::chrono::milliseconds timeout) {
  std::unique_lock lock(channel_->mutex_);
  return channel_->posted_.wait_for(lock, timeout, [this] { return !channel_->steps_.empty(); });
}

void TlxUiInbox::Drain() {
  for (;;) {
    TlxUiInboxChannel::Step step;
    {
      std::lock_guard lock(channel_->mutex_);
      if (channel_->steps_.empty()) return;
      step = std::move(channel_->steps_.front());
      channel_->steps_.pop_front();
    }
    step();
  }
}

}  // namespace lx
