/*
 * Keeps a list of handlers for each message type and calls them directly, in the order they
 * subscribed. An id ties a subscriber to its entry, and TlxSubscription holds one id and gives it
 * up on reset, reassignment or destruction.
 */
#include "kit/MessageManager.h"

#include <algorithm>

namespace lx {

TlxMessageManager& TlxMessageManager::Default() {
  static TlxMessageManager manager;
  return manager;
}

TlxMessageManager::SubscriptionId TlxMessageManager::SubscribeRaw(
    std::type_index type, std::function<void(const void*)> handler) {
  // Ids start at 1, which leaves 0 free to mean "no subscription" in TlxSubscription.
  const SubscriptionId id = nextId_++;
  subscribers_[type].push_back({id, std::move(handler), std::make_shared<bool>(true)});
  return id;
}

void TlxMessageManager::Unsubscribe(SubscriptionId id) {
  for (auto& [type, list] : subscribers_) {
    auto it =
        std::find_if(list.begin(), list.end(), [id](const Subscriber& s) { return s.id == id; });
    if (it != list.end()) {
      *it->alive = false;
      list.erase(it);
      return;
    }
  }
}

void TlxMessageManager::SendRaw(std::type_index type, const void* message) {
  auto found = subscribers_.find(type);
  if (found == subscribers_.end()) return;
  // A copy, so that handlers may change the subscriptions while we deliver.
  const std::vector<Subscriber> snapshot = found->second;
  for (const Subscriber& s : snapshot) {
    // The flag is shared with the original entry, so an Unsubscribe made by an earlier handler is
    // seen here.
    if (*s.alive) s.handler(message);
  }
}

TlxSubscription& TlxSubscription::operator=(TlxSubscription&& other) noexcept {
  if (this != &other) {
    Reset();
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void TlxSubscription::Reset() {
  if (id_ != 0) TlxMessageManager::Default().Unsubscribe(id_);
  id_ = 0;
}

}  // namespace lx
