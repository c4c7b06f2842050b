/*
 * Gathers appended bytes in a fixed buffer and writes them to the file whenever it fills. flushed_
 * is the file offset where the buffer begins and used_ the number of bytes waiting in it, so their
 * sum is the next archive offset. Appending relies on the file position standing at flushed_
 * between calls.
 */
#include "zip/ZipOutput.h"

#include <algorithm>
#include <cstring>

#include "platform/Error.h"
#include "platform/FileError.h"
#include "zip/ZipFormat.h"

namespace lx::zip {

namespace {
constexpr std::size_t kBufferSize = 1024 * 1024;

// The container's text comes first, as users and their helpers know it; the system's reason
// (a full disk, a lost network drive) and the file follow, so the user can act on it.
[[noreturn]] void WriteFailed(const Error& error) {
  if (const auto* file = dynamic_cast<const platform::FileError*>(&error)) {
    throw Error(std::string(kErrWrite) + ": " + file->Cause() + " (" + file->Path() + ")");
  }
  throw Error(std::string(kErrWrite) + ": " + error.what());
}
}  // namespace

Output::Output(std::unique_ptr<platform::File> file) : file_(std::move(file)) {
  buffer_.resize(kBufferSize);
  try {
    // A file handed over at position 100 makes the first appended byte's offset 100.
    flushed_ = static_cast<std::uint64_t>(file_->Position());
  } catch (const Error& e) {
    WriteFailed(e);
  }
}

Output::~Output() = default;

void Output::Append(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  // A large block skips the buffer only when nothing waits there, or it would overtake earlier
  // bytes.
  if (used_ == 0 && size >= buffer_.size()) {
    WriteFile(p, size);
    flushed_ += size;
    return;
  }
  while (size > 0) {
    const std::size_t step = std::min(size, buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, p, step);
    used_ += step;
    p += step;
    size -= step;
    if (used_ == buffer_.size()) Flush();
  }
}

void Output::Patch(std::uint64_t offset, std::string_view bytes) {
  // With flushed_ at 1000, offset 1010 is buffer byte 10. The patched range must already have been
  // appended.
  if (offset >= flushed_) {
    std::memcpy(buffer_.data() + (offset - flushed_), bytes.data(), bytes.size());
    return;
  }
  // The range may begin on disk and end in the buffer, so everything goes to disk first.
  Flush();
  try {
    file_->Seek(static_cast<std::int64_t>(offset));
    file_->Write(bytes.data(), bytes.size());
    // Without this seek the next write would land just behind the patch.
    file_->Seek(static_cast<std::int64_t>(flushed_));
  } catch (const Error& e) {
    WriteFailed(e);
  }
}

void Output::Close() {
  if (!file_) return;
  Flush();
  try {
    file_->Close();
  } catch (const Error& e) {
    file_.reset();
    WriteFailed(e);
  }
  file_.reset();
}

void Output::Abandon() {
  used_ = 0;
  if (!file_) return;
  try {
    file_->Close();
  } catch (const Error&) {
  }
  file_.reset();
}

void Output::Flush() {
  if (used_ == 0) return;
  WriteFile(buffer_.data(), used_);
  flushed_ += used_;
  used_ = 0;
}

void Output::WriteFile(const void* data, std::size_t size) {
  try {
    file_->Write(data, size);
  } catch (const Error& e) {
    WriteFailed(e);
  }
}

}  // namespace lx::zip
