#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/FaultInjection.h"
#include "platform/FileError.h"

namespace lx::platform {

namespace {

[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
  throw FileError(what, path, std::strerror(error));
}

int OpenFlags(File::Mode mode) {
  switch (mode) {
    case File::Mode::Read:
    case File::Mode::ReadUncached:
    case File::Mode::ReadUncachedFlushed:
      return O_RDONLY;
    case File::Mode::CreateAlways:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case File::Mode::CreateNew:
      return O_WRONLY | O_CREAT | O_EXCL;
    case File::Mode::ReadWrite:
      return O_RDWR;
  }
  return O_RDONLY;
}

bool OpensExisting(File::Mode mode) {
  return mode == File::Mode::Read || mode == File::Mode::ReadWrite ||
         mode == File::Mode::ReadUncached || mode == File::Mode::ReadUncachedFlushed;
}

// Writes out what the system still holds of the file (unless it is `flushed` already), then has
// it forget the file's pages, so that the reads that follow go to the medium. Only pages written
// out can be dropped.
void DropCache(int fd, const std::string& path, bool flushed) {
  while (!flushed && ::fdatasync(fd) != 0) {
    if (errno == EINTR) continue;
    // Nothing to write out where the file system keeps no such state (a pipe, some FUSE).
    if (errno == EINVAL || errno == EROFS) break;
    Fail("Cannot write file", path, errno);
  }
  // Only advice: a file system that keeps the file in memory anyway (tmpfs) ignores it.
  (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
}

}  // namespace

struct File::Impl {
  int fd = -1;
  bool written = false;  // opened for writing: a failing close may have lost data
};

File::File(const std::string& path, Mode mode) : impl_(std::make_unique<Impl>()), path_(path) {
  FaultPoint(OpensExisting(mode) ? FileCall::OpenForRead : FileCall::Create, path);
  impl_->written = !OpensExisting(mode) || mode == Mode::ReadWrite;
  impl_->fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
  if (impl_->fd < 0) {
    Fail(OpensExisting(mode) ? "Cannot open file" : "Cannot create file", path, errno);
  }
  struct stat st {};
  if (::fstat(impl_->fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(impl_->fd);
    impl_->fd = -1;
    Fail("Cannot open file", path, EISDIR);
  }
  if (mode == Mode::ReadUncached || mode == Mode::ReadUncachedFlushed) {
    try {
      DropCache(impl_->fd, path, mode == Mode::ReadUncachedFlushed);
    } catch (...) {
      ::close(impl_->fd);
      impl_->fd = -1;
      throw;
    }
  }
}

// Only reached without Close on a way out that already carries a failure, which says more than
// the close could.
File::~File() {
  if (impl_ && impl_->fd >= 0) ::close(impl_->fd);
}

std::size_t File::Read(void* buffer, std::size_t size) {
  FaultPoint(FileCall::Read, path_);
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(impl_->fd, out + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read file", path_, errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void File::Write(const void* data, std::size_t size) {
  FaultPoint(FileCall::Write, path_);
  const auto* in = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(impl_->fd, in, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write file", path_, errno);
    }
    in += n;
    size -= static_cast<std::size_t>(n);
  }
}

void File::Seek(std::int64_t offset) {
  if (::lseek(impl_->fd, static_cast<off_t>(offset), SEEK_SET) < 0)
    Fail("Cannot seek in file", path_, errno);
}

std::int64_t File::Position() const {
  off_t at = ::lseek(impl_->fd, 0, SEEK_CUR);
  if (at < 0) Fail("Cannot seek in file", path_, errno);
  return static_cast<std::int64_t>(at);
}

std::int64_t File::Size() const {
  struct stat st {};
  if (::fstat(impl_->fd, &st) != 0) Fail("Cannot read file", path_, errno);
  return static_cast<std::int64_t>(st.st_size);
}

bool File::Flush() {
  if (FaultStrikes(FileCall::Sync, path_)) return false;
  return impl_->fd >= 0 && ::fsync(impl_->fd) == 0;
}

void File::Sync() {
  FaultPoint(FileCall::Sync, path_);
  if (impl_->fd < 0) Fail("Cannot write file", path_, EBADF);
  while (::fsync(impl_->fd) != 0) {
    if (errno != EINTR) Fail("Cannot write file", path_, errno);
  }
}

void File::StartWriteBack() {
#ifdef __linux__
  // Failures show in the flush that follows, which waits for the same pages.
  if (impl_->fd >= 0) (void)::sync_file_range(impl_->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

void File::Close() {
  if (!impl_ || impl_->fd < 0) return;
  const int fd = impl_->fd;
  impl_->fd = -1;
  const char* action = impl_->written ? "Cannot write file" : "Cannot read file";
  // The descriptor is gone whatever close says; EINTR leaves nothing to do again.
  const int result = ::close(fd);
  const int error = errno;
  FaultPoint(FileCall::Close, path_, action);
  // A network or removable drive may report a failed write-back only here.
  if (result != 0 && error != EINTR) Fail(action, path_, error);
}

std::size_t CopyRange(File& from, File& to, std::size_t size) {
  FaultPoint(FileCall::Read, from.Path());
  FaultPoint(FileCall::Write, to.Path());
  std::size_t done = 0;
  bool kernelCopy = true;
  std::unique_ptr<char[]> buffer;
  constexpr std::size_t kBuffer = 1 << 20;
  while (done < size) {
    if (kernelCopy) {
      ssize_t n = ::copy_file_range(from.impl_->fd, nullptr, to.impl_->fd, nullptr, size - done, 0);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      if (n == 0) break;
      if (errno == EINTR) continue;
      // Another file system, one that cannot copy in the kernel, or a real failure: the kernel
      // does not say which file it concerns (a full disk is the destination's, a bad sector the
      // source's), so read and write take over and report it against the right file.
      kernelCopy = false;
    }
    if (!buffer) buffer = std::make_unique<char[]>(kBuffer);
    std::size_t got = from.Read(buffer.get(), std::min(kBuffer, size - done));
    if (got == 0) break;
    to.Write(buffer.get(), got);
    done += got;
  }
  return done;
}

}  // namespace lx::platform
