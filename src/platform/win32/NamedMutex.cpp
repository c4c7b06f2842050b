/*
 * Wraps a Win32 named mutex in an object that owns one handle. Create and Open are the two ways to
 * get an object, and both return null when the system gives no handle. WaitOwnership and
 * ReleaseOwnership then take and give back the mutex itself, apart from the handle's lifetime.
 * Close ends that lifetime, early or from the destructor.
 */
#include "platform/NamedMutex.h"

#include <windows.h>

#include "Utf16.h"

namespace lx::platform {

struct NamedMutexHandle::Impl {
  HANDLE handle = nullptr;
};

NamedMutexHandle::NamedMutexHandle(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

NamedMutexHandle::~NamedMutexHandle() {
  Close();
}

std::unique_ptr<NamedMutexHandle> NamedMutexHandle::Create(const std::string& name,
                                                           bool& alreadyExisted) {
  alreadyExisted = false;
  // FALSE: the creator does not own the mutex yet, so it too has to go through WaitOwnership.
  HANDLE handle = ::CreateMutexW(nullptr, FALSE, win32::Widen(name).c_str());
  if (handle == nullptr) return nullptr;
  // An existing mutex still yields a valid handle; only the last error tells the two cases apart,
  // so it must be read before another call changes it.
  alreadyExisted = ::GetLastError() == ERROR_ALREADY_EXISTS;
  auto impl = std::make_unique<Impl>();
  impl->handle = handle;
  return std::unique_ptr<NamedMutexHandle>(new NamedMutexHandle(std::move(impl)));
}

std::unique_ptr<NamedMutexHandle> NamedMutexHandle::Open(const std::string& name,
                                                         OpenStatus& status) {
  HANDLE handle = ::OpenMutexW(MUTEX_ALL_ACCESS, FALSE, win32::Widen(name).c_str());
  if (handle == nullptr) {
    DWORD error = ::GetLastError();
    status = error == ERROR_FILE_NOT_FOUND  ? OpenStatus::NotFound
             : error == ERROR_ACCESS_DENIED ? OpenStatus::AccessDenied
                                            : OpenStatus::Failed;
    return nullptr;
  }
  status = OpenStatus::Opened;
  auto impl = std::make_unique<Impl>();
  impl->handle = handle;
  return std::unique_ptr<NamedMutexHandle>(new NamedMutexHandle(std::move(impl)));
}

bool NamedMutexHandle::WaitOwnership(std::uint32_t milliseconds) {
  if (impl_->handle == nullptr) return false;
  DWORD result = ::WaitForSingleObject(impl_->handle, milliseconds);
  // An abandoned mutex is granted all the same; callers are told "not obtained", so give it back
  // rather than keep a hold nobody knows of.
  if (result == WAIT_ABANDONED) ::ReleaseMutex(impl_->handle);
  return result == WAIT_OBJECT_0;
}

void NamedMutexHandle::ReleaseOwnership() {
  if (impl_->handle != nullptr) ::ReleaseMutex(impl_->handle);
}

// Clearing the handle makes a second call return false, and lets the destructor run after an
// explicit Close without closing twice.
bool NamedMutexHandle::Close() {
  if (!impl_ || impl_->handle == nullptr) return false;
  bool closed = ::CloseHandle(impl_->handle) != FALSE;
  impl_->handle = nullptr;
  return closed;
}

bool NamedMutexHandle::IsOpen() const {
  return impl_->handle != nullptr;
}

}  // namespace lx::platform
