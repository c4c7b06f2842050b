#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/CriticalSection.h"
#include "platform/NamedMutex.h"

namespace lx {

// A named, system-wide mutex with per-thread ownership and a recursion count kept by the object.
// Shared between threads through std::shared_ptr; the last reference unlocks and closes it.
class TlxMutex {
 public:
  using Ptr = std::shared_ptr<TlxMutex>;
  static constexpr std::uint32_t kInfinite = platform::NamedMutexHandle::kInfinite;

  // Creates the name (or opens it when it exists, with AlreadyExisted true); nullptr on failure.
  static Ptr Create(const std::string& mutexName);
  // Opens an existing name; nullptr when the system refuses for any reason. `accessDenied`, when
  // given, tells whether the refusal was for lack of rights, which proves that the name exists.
  static Ptr Open(const std::string& mutexName, bool* accessDenied = nullptr);
  // Create followed by Lock; nullptr when either fails.
  static Ptr Lock(const std::string& mutexName, std::uint32_t waitTime);
  static bool Lock(const Ptr& mutex, std::uint32_t waitTime);
  static void UnLock(const Ptr& mutex);

  // Virtual like its Lock and UnLock: an object made as a kind of mutex goes as that kind.
  virtual ~TlxMutex();
  TlxMutex(const TlxMutex&) = delete;
  TlxMutex& operator=(const TlxMutex&) = delete;

  virtual bool Lock(std::uint32_t waitTime);
  virtual void UnLock(bool all);

  bool AlreadyExisted() const { return FAlreadyExisted; }
  void SetAlreadyExisted(bool value) { FAlreadyExisted = value; }

 protected:
  explicit TlxMutex(std::unique_ptr<platform::NamedMutexHandle> handle);

  bool CloseMutex();
  bool IsOpen() const;
  bool WaitOwnership(std::uint32_t milliseconds);
  void ReleaseOwnership();

 private:
  TlxCriticalSection FLock;
  std::thread::id FOwnerID{};
  std::int32_t FLockCount = 0;
  bool FAlreadyExisted = false;
  std::unique_ptr<platform::NamedMutexHandle> handle_;
};

}  // namespace lx
