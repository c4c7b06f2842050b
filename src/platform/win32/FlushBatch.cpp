#include "platform/FlushBatch.h"

namespace lx::platform {

// Flushing a whole volume takes an administrator's handle to it; a user's program flushes file
// by file.
struct FlushBatch::Impl {};

FlushBatch::FlushBatch(const std::string& folder)
    : impl_(std::make_unique<Impl>()), folder_(folder) {}

FlushBatch::~FlushBatch() = default;

void FlushBatch::Closing(File& file) const {
  file.Sync();
}

void FlushBatch::Commit() {}

}  // namespace lx::platform
