#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "platform/FaultInjection.h"

namespace lx::test {

// While alive, stands for the drive below `folder`: when a file there is opened to be read
// (back), it may first change one byte of it (what a failing or fake-capacity drive returns), and
// it may fail every read there. Paths are matched anywhere, so their extended-length forms count.
class ReadBackDrive : public platform::FaultHook {
 public:
  ReadBackDrive(std::string folder, std::function<void(const std::string&)> onRead,
                std::string readFailure)
      : folder_(std::move(folder)),
        onRead_(std::move(onRead)),
        readFailure_(std::move(readFailure)) {
    platform::SetFaultHook(this);
  }
  ~ReadBackDrive() override { platform::SetFaultHook(nullptr); }
  ReadBackDrive(const ReadBackDrive&) = delete;
  ReadBackDrive& operator=(const ReadBackDrive&) = delete;

  std::string FailureFor(platform::FileCall call, const std::string& path) override {
    if (path.find(folder_) == std::string::npos) return "";
    std::lock_guard<std::mutex> lock(mutex_);
    if (call == platform::FileCall::OpenForRead) {
      ++opened_;
      if (onRead_) onRead_(path);
    }
    return call == platform::FileCall::Read ? readFailure_ : "";
  }
  int Opened() {
    std::lock_guard<std::mutex> lock(mutex_);
    return opened_;
  }

 private:
  std::string folder_;
  std::function<void(const std::string&)> onRead_;
  std::string readFailure_;
  std::mutex mutex_;
  int opened_ = 0;
};

// Flips the bits of the byte `fromEnd` bytes before the end of the file at `path` (the middle of
// it when `fromEnd` is 0), behind the program's back.
inline void FlipByte(const std::string& path, std::int64_t fromEnd) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekg(0, std::ios::end);
  const std::int64_t size = file.tellg();
  const std::int64_t at = fromEnd > 0 ? size - fromEnd : size / 2;
  char byte = 0;
  file.seekg(at);
  file.read(&byte, 1);
  byte = static_cast<char>(~byte);
  file.seekp(at);
  file.write(&byte, 1);
}

}  // namespace lx::test
