#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace lx::platform {

// A system-wide named mutex as the operating system keeps it. A name exists exactly while some
// process holds it open; a process that ends leaves nothing behind.
class NamedMutexHandle {
 public:
  enum class OpenStatus { Opened, NotFound, AccessDenied, Failed };
  static constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;

  // Creates the name or opens it when it exists; nullptr on failure. `alreadyExisted` tells
  // which of the two happened.
  static std::unique_ptr<NamedMutexHandle> Create(const std::string& name, bool& alreadyExisted);
  // Opens an existing name only; nullptr with the reason otherwise.
  static std::unique_ptr<NamedMutexHandle> Open(const std::string& name, OpenStatus& status);

  ~NamedMutexHandle();
  NamedMutexHandle(const NamedMutexHandle&) = delete;
  NamedMutexHandle& operator=(const NamedMutexHandle&) = delete;

  // Waits up to `milliseconds` for ownership; true only when ownership was granted (an
  // abandoned mutex, a time-out or a failure give false).
  bool WaitOwnership(std::uint32_t milliseconds);
  void ReleaseOwnership();
  // Closes the handle; false when there was none or the system refused.
  bool Close();
  bool IsOpen() const;

 private:
  struct Impl;
  explicit NamedMutexHandle(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace lx::platform
