#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/File.h"

namespace lx::zip {

// The archive file being written, behind a large buffer. Headers of small members are patched
// while still in the buffer, so most members cost no seek; only a header already on disk is
// rewritten in place. Any failure of the file becomes the container's write error, followed by
// the system's cause and the file's path.
class Output {
 public:
  explicit Output(std::unique_ptr<platform::File> file);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Offset in the archive of the next byte appended.
  std::uint64_t Position() const { return flushed_ + used_; }
  void Append(const void* data, std::size_t size);
  // Overwrites bytes written before at `offset`; the archive does not grow.
  void Patch(std::uint64_t offset, std::string_view bytes);
  // Writes out the buffer and closes the file.
  void Close();
  // Closes the file, dropping what is still buffered (the archive is being abandoned).
  void Abandon();

 private:
  void Flush();
  void WriteFile(const void* data, std::size_t size);

  std::unique_ptr<platform::File> file_;
  std::vector<unsigned char> buffer_;
  std::size_t used_ = 0;
  std::uint64_t flushed_ = 0;
};

}  // namespace lx::zip
