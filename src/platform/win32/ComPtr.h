#pragma once

#include <objbase.h>

#include <utility>

namespace lx::platform::win32 {

// Owns one reference to a COM interface.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }

  T* operator->() const { return p_; }
  T* Get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For calls that hand out a new reference through a `void**` or `T**`.
  void** Out() {
    Reset();
    return reinterpret_cast<void**>(&p_);
  }
  void Reset() {
    if (p_ != nullptr) std::exchange(p_, nullptr)->Release();
  }

 private:
  T* p_ = nullptr;
};

// Joins the calling thread to COM for the lifetime of the object when it was not joined yet,
// and leaves again only when it joined.
class ComScope {
 public:
  ComScope() {
    HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    joined_ = SUCCEEDED(hr);  // S_OK, or S_FALSE when it already was: both need balancing
    // RPC_E_CHANGED_MODE: the thread lives in the other apartment kind, which serves as well.
    usable_ = joined_ || hr == RPC_E_CHANGED_MODE;
  }
  ~ComScope() {
    if (joined_) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  bool Usable() const { return usable_; }

 private:
  bool joined_ = false;
  bool usable_ = false;
};

}  // namespace lx::platform::win32
