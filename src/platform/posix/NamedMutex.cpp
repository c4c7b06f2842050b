#include "platform/NamedMutex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace lx::platform {

// Each name is a file in a private runtime folder. Open-file-description locks carry the state,
// and the kernel drops them when the last descriptor of a dying process closes:
//   byte 0, shared: "this process holds the name open" (the name exists while any is held);
//   byte 1, exclusive: ownership of the mutex;
//   byte 2, exclusive: a short guard that makes "did it exist, then hold it" one step.
namespace {

constexpr off_t kPresenceByte = 0;
constexpr off_t kOwnerByte = 1;
constexpr off_t kGuardByte = 2;

std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = (runtime && *runtime) ? std::string(runtime) + "/lyrimo-mutexes"
                                             : "/tmp/lyrimo-mutexes-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

// Any text is a valid mutex name; only letters, digits and a few marks pass into the file name.
std::string FileFor(const std::string& name) {
  static const char* hex = "0123456789ABCDEF";
  std::string file = RuntimeFolder() + "/";
  for (unsigned char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_';
    if (plain) {
      file += static_cast<char>(c);
    } else {
      file += '%';
      file += hex[c >> 4];
      file += hex[c & 15];
    }
  }
  return file;
}

bool SetLock(int fd, short type, off_t byte, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// True when some other open description holds the presence lock.
bool SomeoneHoldsName(int fd) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = kPresenceByte;
  probe.l_len = 1;
  if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) return false;
  return probe.l_type != F_UNLCK;
}

}  // namespace

struct NamedMutexHandle::Impl {
  int fd = -1;
  std::string file;
};

NamedMutexHandle::NamedMutexHandle(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

NamedMutexHandle::~NamedMutexHandle() {
  Close();
}

// Opens the name's file and takes its guard, making sure the file is still the one under that
// name: a last holder may have removed it between our open and our guard. -1 with errno set when
// the file cannot be opened.
static int OpenGuarded(const std::string& file, bool create) {
  for (;;) {
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0) return -1;
    SetLock(fd, F_WRLCK, kGuardByte, true);
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && ::stat(file.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      return fd;
    }
    ::close(fd);
    if (!create) {
      errno = ENOENT;
      return -1;
    }
  }
}

std::unique_ptr<NamedMutexHandle> NamedMutexHandle::Create(const std::string& name,
                                                           bool& alreadyExisted) {
  alreadyExisted = false;
  std::string file = FileFor(name);
  int fd = OpenGuarded(file, true);
  if (fd < 0) return nullptr;
  alreadyExisted = SomeoneHoldsName(fd);
  bool held = SetLock(fd, F_RDLCK, kPresenceByte, false);
  SetLock(fd, F_UNLCK, kGuardByte, false);
  if (!held) {
    ::close(fd);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->fd = fd;
  impl->file = file;
  return std::unique_ptr<NamedMutexHandle>(new NamedMutexHandle(std::move(impl)));
}

std::unique_ptr<NamedMutexHandle> NamedMutexHandle::Open(const std::string& name,
                                                         OpenStatus& status) {
  std::string file = FileFor(name);
  int fd = OpenGuarded(file, false);
  if (fd < 0) {
    status = errno == ENOENT                       ? OpenStatus::NotFound
             : (errno == EACCES || errno == EPERM) ? OpenStatus::AccessDenied
                                                   : OpenStatus::Failed;
    return nullptr;
  }
  // A file nobody holds is what a process that ended left behind: the name does not exist.
  bool exists = SomeoneHoldsName(fd) && SetLock(fd, F_RDLCK, kPresenceByte, false);
  SetLock(fd, F_UNLCK, kGuardByte, false);
  if (!exists) {
    ::close(fd);
    status = OpenStatus::NotFound;
    return nullptr;
  }
  status = OpenStatus::Opened;
  auto impl = std::make_unique<Impl>();
  impl->fd = fd;
  impl->file = file;
  return std::unique_ptr<NamedMutexHandle>(new NamedMutexHandle(std::move(impl)));
}

bool NamedMutexHandle::WaitOwnership(std::uint32_t milliseconds) {
  if (impl_->fd < 0) return false;
  if (milliseconds == kInfinite) return SetLock(impl_->fd, F_WRLCK, kOwnerByte, true);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (SetLock(impl_->fd, F_WRLCK, kOwnerByte, false)) return true;
    if (errno != EAGAIN && errno != EACCES) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void NamedMutexHandle::ReleaseOwnership() {
  if (impl_->fd >= 0) SetLock(impl_->fd, F_UNLCK, kOwnerByte, false);
}

bool NamedMutexHandle::Close() {
  if (!impl_ || impl_->fd < 0) return false;
  // The last holder removes the file, so that names do not pile up in the runtime folder.
  SetLock(impl_->fd, F_WRLCK, kGuardByte, true);
  if (!SomeoneHoldsName(impl_->fd)) ::unlink(impl_->file.c_str());
  bool closed = ::close(impl_->fd) == 0;
  impl_->fd = -1;
  return closed;
}

bool NamedMutexHandle::IsOpen() const {
  return impl_->fd >= 0;
}

}  // namespace lx::platform
