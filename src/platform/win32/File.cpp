#include "platform/File.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "SystemError.h"
#include "WidePath.h"
#include "platform/FaultInjection.h"
#include "platform/FileError.h"

namespace lx::platform {

namespace {

[[noreturn]] void Fail(const char* what, const std::string& path, DWORD error) {
  throw FileError(what, path, win32::SystemMessage(error));
}

struct OpenRule {
  DWORD access;
  DWORD share;
  DWORD disposition;
};

OpenRule RuleFor(File::Mode mode) {
  switch (mode) {
    case File::Mode::Read:
    case File::Mode::ReadUncached:
    case File::Mode::ReadUncachedFlushed:
      // Others may go on reading and writing, and may rename or delete the file.
      return {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING};
    case File::Mode::CreateAlways:
      return {GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS};
    case File::Mode::CreateNew:
      return {GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW};
    case File::Mode::ReadWrite:
      return {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING};
  }
  return {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING};
}

// One ReadFile or WriteFile moves at most this much.
constexpr std::size_t kMaxChunk = 1u << 30;

bool OpensExisting(File::Mode mode) {
  return mode == File::Mode::Read || mode == File::Mode::ReadWrite ||
         mode == File::Mode::ReadUncached || mode == File::Mode::ReadUncachedFlushed;
}

// An unbuffered handle reads whole sectors only, into memory and at file offsets aligned to the
// sector size. A page (4096 bytes) is a multiple of every sector size in use.
constexpr std::size_t kSectorAlign = 4096;
constexpr std::size_t kUnbufferedChunk = 1u << 20;

}  // namespace

struct File::Impl {
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool written = false;  // opened for writing: a failing close may have lost data
  // ReadUncached: reads go through `aligned`, which holds `alignedFilled` bytes of the file from
  // `alignedStart`; the handle's own position is not used.
  bool unbuffered = false;
  bool buffered = false;  // fell back to an ordinary handle
  std::int64_t position = 0;
  void* aligned = nullptr;
  std::int64_t alignedStart = 0;
  std::size_t alignedFilled = 0;

  ~Impl() {
    if (aligned != nullptr) ::VirtualFree(aligned, 0, MEM_RELEASE);
  }

  HANDLE Checked(const std::string& path) const {
    if (handle == INVALID_HANDLE_VALUE) Fail("File is closed", path, ERROR_INVALID_HANDLE);
    return handle;
  }

  HANDLE Open(const std::string& path, File::Mode mode, DWORD flags) const {
    const OpenRule rule = RuleFor(mode);
    return ::CreateFileW(win32::WideLongPath(path).c_str(), rule.access, rule.share, nullptr,
                         rule.disposition, flags, nullptr);
  }

  // Reads up to `size` bytes at `position` through the aligned buffer.
  std::size_t ReadUnbuffered(const std::string& path, char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
      if (position < alignedStart ||
          position >= alignedStart + static_cast<std::int64_t>(alignedFilled)) {
        FillAligned(path, position - position % static_cast<std::int64_t>(kSectorAlign));
        if (position >= alignedStart + static_cast<std::int64_t>(alignedFilled)) break;  // end
      }
      const auto offset = static_cast<std::size_t>(position - alignedStart);
      const std::size_t step = std::min(alignedFilled - offset, size - done);
      std::memcpy(out + done, static_cast<const char*>(aligned) + offset, step);
      done += step;
      position += static_cast<std::int64_t>(step);
    }
    return done;
  }

  void FillAligned(const std::string& path, std::int64_t start) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(start) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(start) >> 32);
    DWORD got = 0;
    alignedFilled = 0;
    auto readAt = [&] {
      return ::ReadFile(handle, aligned, static_cast<DWORD>(kUnbufferedChunk), &got, &at) != FALSE
                 ? DWORD{ERROR_SUCCESS}
                 : ::GetLastError();
    };
    Checked(path);
    DWORD error = readAt();
    if (error == ERROR_INVALID_PARAMETER && !buffered) {
      // A device whose sectors are larger than the alignment, or a redirector that took the
      // flag but refuses such reads: a fresh ordinary handle reads it instead.
      const HANDLE plain = Open(path, File::Mode::Read, FILE_ATTRIBUTE_NORMAL);
      if (plain != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
        handle = plain;
        buffered = true;
        error = readAt();
      }
    }
    if (error == ERROR_HANDLE_EOF) {
      got = 0;
    } else if (error != ERROR_SUCCESS) {
      Fail("Cannot read file", path, error);
    }
    alignedStart = start;
    alignedFilled = got;
  }
};

File::File(const std::string& path, Mode mode) : impl_(std::make_unique<Impl>()), path_(path) {
  FaultPoint(OpensExisting(mode) ? FileCall::OpenForRead : FileCall::Create, path);
  impl_->written = !OpensExisting(mode) || mode == Mode::ReadWrite;
  if (mode == Mode::ReadUncached || mode == Mode::ReadUncachedFlushed) {
    // A handle of its own that bypasses the system's cache, so every byte comes from the medium.
    // The writer flushed its handle before closing it; what the cache still holds is not read.
    impl_->aligned =
        ::VirtualAlloc(nullptr, kUnbufferedChunk, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (impl_->aligned != nullptr) {
      impl_->handle = impl_->Open(path, mode, FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN);
      impl_->unbuffered = impl_->handle != INVALID_HANDLE_VALUE;
    }
    // Some redirectors and file systems refuse unbuffered handles: a fresh ordinary handle
    // then, which at least sees what the medium was last told.
    if (impl_->handle == INVALID_HANDLE_VALUE) {
      impl_->handle = impl_->Open(path, mode, FILE_ATTRIBUTE_NORMAL);
    }
  } else {
    impl_->handle = impl_->Open(path, mode, FILE_ATTRIBUTE_NORMAL);
  }
  if (impl_->handle == INVALID_HANDLE_VALUE) {
    DWORD error = ::GetLastError();
    Fail(OpensExisting(mode) ? "Cannot open file" : "Cannot create file", path, error);
  }
}

// Only reached without Close on a way out that already carries a failure, which says more than
// the close could.
File::~File() {
  if (impl_ && impl_->handle != INVALID_HANDLE_VALUE) ::CloseHandle(impl_->handle);
}

std::size_t File::Read(void* buffer, std::size_t size) {
  FaultPoint(FileCall::Read, path_);
  if (impl_->unbuffered) return impl_->ReadUnbuffered(path_, static_cast<char*>(buffer), size);
  HANDLE handle = impl_->Checked(path_);
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    DWORD chunk = static_cast<DWORD>(std::min(size - done, kMaxChunk));
    DWORD got = 0;
    if (!::ReadFile(handle, out + done, chunk, &got, nullptr)) {
      DWORD error = ::GetLastError();
      Fail("Cannot read file", path_, error);
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

void File::Write(const void* data, std::size_t size) {
  FaultPoint(FileCall::Write, path_);
  HANDLE handle = impl_->Checked(path_);
  const auto* in = static_cast<const char*>(data);
  while (size > 0) {
    DWORD chunk = static_cast<DWORD>(std::min(size, kMaxChunk));
    DWORD put = 0;
    if (!::WriteFile(handle, in, chunk, &put, nullptr)) {
      DWORD error = ::GetLastError();
      Fail("Cannot write file", path_, error);
    }
    if (put == 0) Fail("Cannot write file", path_, ERROR_WRITE_FAULT);
    in += put;
    size -= put;
  }
}

void File::Seek(std::int64_t offset) {
  if (impl_->unbuffered) {
    impl_->Checked(path_);
    impl_->position = offset;
    return;
  }
  LARGE_INTEGER to{};
  to.QuadPart = offset;
  if (!::SetFilePointerEx(impl_->Checked(path_), to, nullptr, FILE_BEGIN)) {
    DWORD error = ::GetLastError();
    Fail("Cannot seek in file", path_, error);
  }
}

std::int64_t File::Position() const {
  if (impl_->unbuffered) return impl_->position;
  LARGE_INTEGER zero{};
  LARGE_INTEGER at{};
  if (!::SetFilePointerEx(impl_->Checked(path_), zero, &at, FILE_CURRENT)) {
    DWORD error = ::GetLastError();
    Fail("Cannot seek in file", path_, error);
  }
  return at.QuadPart;
}

std::int64_t File::Size() const {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(impl_->Checked(path_), &size)) {
    DWORD error = ::GetLastError();
    Fail("Cannot read file", path_, error);
  }
  return size.QuadPart;
}

bool File::Flush() {
  if (FaultStrikes(FileCall::Sync, path_)) return false;
  return impl_->handle != INVALID_HANDLE_VALUE && ::FlushFileBuffers(impl_->handle) != 0;
}

void File::Sync() {
  FaultPoint(FileCall::Sync, path_);
  if (!::FlushFileBuffers(impl_->Checked(path_))) {
    DWORD error = ::GetLastError();
    Fail("Cannot write file", path_, error);
  }
}

// The cache manager writes a file out soon after it is written anyway.
void File::StartWriteBack() {}

void File::Close() {
  if (!impl_ || impl_->handle == INVALID_HANDLE_VALUE) return;
  const HANDLE handle = impl_->handle;
  impl_->handle = INVALID_HANDLE_VALUE;
  const char* action = impl_->written ? "Cannot write file" : "Cannot read file";
  const BOOL closed = ::CloseHandle(handle);
  const DWORD error = closed ? ERROR_SUCCESS : ::GetLastError();
  FaultPoint(FileCall::Close, path_, action);
  // A network drive may report a failed write-back only here.
  if (!closed) Fail(action, path_, error);
}

std::size_t CopyRange(File& from, File& to, std::size_t size) {
  // The system has no copy between two open handles; the bytes pass through a buffer.
  constexpr std::size_t kBuffer = 1 << 20;
  const std::size_t step = std::min(kBuffer, std::max<std::size_t>(size, 1));
  // Not zeroed: every byte is read into before it is written out.
  auto buffer = std::make_unique_for_overwrite<char[]>(step);
  std::size_t done = 0;
  while (done < size) {
    std::size_t got = from.Read(buffer.get(), std::min(step, size - done));
    if (got == 0) break;
    to.Write(buffer.get(), got);
    done += got;
  }
  return done;
}

}  // namespace lx::platform
