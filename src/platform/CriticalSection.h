#pragma once

#include <mutex>

namespace lx {

// A recursive in-process lock: a thread that holds it may enter again and leaves as often.
class TlxCriticalSection {
 public:
  void Acquire() { mutex_.lock(); }
  void Release() { mutex_.unlock(); }
  void Enter() { Acquire(); }
  void Leave() { Release(); }
  bool TryEnter() { return mutex_.try_lock(); }

  // So that std::lock_guard and std::unique_lock can hold it.
  void lock() { Acquire(); }
  void unlock() { Release(); }
  bool try_lock() { return TryEnter(); }

 private:
  std::recursive_mutex mutex_;
};

}  // namespace lx
