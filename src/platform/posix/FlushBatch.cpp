#include "platform/FlushBatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/FaultInjection.h"
#include "platform/FileError.h"

namespace lx::platform {

// The folder stays open for the whole batch: syncfs reports the write-back failures of its file
// system that happened since this descriptor was opened, and only those.
struct FlushBatch::Impl {
  int fd = -1;
};

FlushBatch::FlushBatch(const std::string& folder)
    : impl_(std::make_unique<Impl>()), folder_(folder) {
  impl_->fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (impl_->fd < 0) throw FileError("Cannot open folder", folder, std::strerror(errno));
}

FlushBatch::~FlushBatch() {
  if (impl_->fd >= 0) ::close(impl_->fd);
}

namespace {

// A file this large goes out while the rest is written, rather than all at the commit; for
// smaller ones the call would cost more than the overlap brings.
constexpr std::int64_t kEarlyWriteBack = 1 << 20;

}  // namespace

void FlushBatch::Closing(File& file) const {
  if (file.Position() >= kEarlyWriteBack) file.StartWriteBack();
}

void FlushBatch::Commit() {
  FaultPoint(FileCall::Sync, folder_);
  while (::syncfs(impl_->fd) != 0) {
    if (errno != EINTR) throw FileError("Cannot write file", folder_, std::strerror(errno));
  }
}

}  // namespace lx::platform
