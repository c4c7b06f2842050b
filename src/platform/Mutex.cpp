/*
 * Lets threads share one system-wide named mutex through one object, counting nested locks by the
 * owning thread. Create and Open wrap a handle; Lock first looks for the caller's own ownership
 * under FLock, then waits on the system, then records owner and count. UnLock reverses this and
 * gives the system mutex back at the last level.
 */
#include "platform/Mutex.h"

namespace lx {

TlxMutex::TlxMutex(std::unique_ptr<platform::NamedMutexHandle> handle)
    : handle_(std::move(handle)) {}

TlxMutex::~TlxMutex() {
  // Must come before closing, since UnLock does nothing on a closed handle; it has an effect only
  // when the destroying thread is the owner.
  UnLock(true);
  CloseMutex();
}

TlxMutex::Ptr TlxMutex::Create(const std::string& mutexName) {
  bool existed = false;
  auto handle = platform::NamedMutexHandle::Create(mutexName, existed);
  if (!handle) return nullptr;
  Ptr mutex(new TlxMutex(std::move(handle)));
  mutex->FAlreadyExisted = existed;
  return mutex;
}

TlxMutex::Ptr TlxMutex::Open(const std::string& mutexName, bool* accessDenied) {
  auto status = platform::NamedMutexHandle::OpenStatus::Failed;
  auto handle = platform::NamedMutexHandle::Open(mutexName, status);
  if (accessDenied) *accessDenied = status == platform::NamedMutexHandle::OpenStatus::AccessDenied;
  if (!handle) return nullptr;
  return Ptr(new TlxMutex(std::move(handle)));
}

TlxMutex::Ptr TlxMutex::Lock(const std::string& mutexName, std::uint32_t waitTime) {
  Ptr mutex = Create(mutexName);
  if (!mutex || !mutex->Lock(waitTime)) return nullptr;
  return mutex;
}

bool TlxMutex::Lock(const Ptr& mutex, std::uint32_t waitTime) {
  return mutex && mutex->Lock(waitTime);
}

void TlxMutex::UnLock(const Ptr& mutex) {
  if (mutex) mutex->UnLock(false);
}

bool TlxMutex::Lock(std::uint32_t waitTime) {
  {
    std::lock_guard<TlxCriticalSection> guard(FLock);
    if (!IsOpen()) return false;
    if (FOwnerID == std::this_thread::get_id()) {
      ++FLockCount;
      return true;
    }
  }
  // Never wait for the system mutex while holding FLock: other threads must still use the object.
  if (!WaitOwnership(waitTime)) return false;
  std::lock_guard<TlxCriticalSection> guard(FLock);
  FOwnerID = std::this_thread::get_id();
  FLockCount = 1;
  return true;
}

void TlxMutex::UnLock(bool all) {
  std::lock_guard<TlxCriticalSection> guard(FLock);
  if (!IsOpen() || FOwnerID != std::this_thread::get_id() || FLockCount == 0) return;
  // A thread that locked three times goes from 3 to 1 here, and the decrement below brings it to
  // 0.
  if (all) FLockCount = 1;
  if (--FLockCount <= 0) {
    // Cleared while FLock is still held, so it cannot wipe out the ID the next owner records.
    FOwnerID = std::thread::id{};
    ReleaseOwnership();
  }
}

bool TlxMutex::CloseMutex() {
  return handle_ && handle_->Close();
}

bool TlxMutex::IsOpen() const {
  return handle_ && handle_->IsOpen();
}

bool TlxMutex::WaitOwnership(std::uint32_t milliseconds) {
  return handle_ && handle_->WaitOwnership(milliseconds);
}

void TlxMutex::ReleaseOwnership() {
  if (handle_) handle_->ReleaseOwnership();
}

}  // namespace lx
