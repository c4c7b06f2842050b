#pragma once

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace lx {

// The process-wide message bus: synchronous delivery of typed notices to whoever subscribed.
// Used on the UI thread only. Subscribers may subscribe or unsubscribe while a notice is being
// delivered; one that is removed during delivery is not called afterwards.
class TlxMessageManager {
 public:
  using SubscriptionId = int;

  static TlxMessageManager& Default();

  template <class T>
  SubscriptionId Subscribe(std::function<void(const T&)> handler) {
    return SubscribeRaw(
        typeid(T), [h = std::move(handler)](const void* msg) { h(*static_cast<const T*>(msg)); });
  }
  void Unsubscribe(SubscriptionId id);

  template <class T>
  void SendMessage(const T& message) {
    SendRaw(typeid(T), &message);
  }

 private:
  struct Subscriber {
    SubscriptionId id;
    std::function<void(const void*)> handler;
    std::shared_ptr<bool> alive;
  };
  SubscriptionId SubscribeRaw(std::type_index type, std::function<void(const void*)> handler);
  void SendRaw(std::type_index type, const void* message);

  std::map<std::type_index, std::vector<Subscriber>> subscribers_;
  SubscriptionId nextId_ = 1;
};

// Unsubscribes on destruction; for members of objects that subscribe for their whole life.
class TlxSubscription {
 public:
  TlxSubscription() = default;
  explicit TlxSubscription(TlxMessageManager::SubscriptionId id) : id_(id) {}
  TlxSubscription(const TlxSubscription&) = delete;
  TlxSubscription& operator=(const TlxSubscription&) = delete;
  TlxSubscription(TlxSubscription&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  TlxSubscription& operator=(TlxSubscription&& other) noexcept;
  ~TlxSubscription() { Reset(); }
  void Reset();

 private:
  TlxMessageManager::SubscriptionId id_ = 0;
};

}  // namespace lx
