#include "archive/InstalledFilesCheck.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "zip/ZipFormat.h"

namespace lx {

namespace {

constexpr std::size_t kReadStep = 4u << 20;
// Files read back at the same time. A data folder is mostly small files, each read back costing
// the drive's latency more than its bandwidth: several under way at once keep it busy.
constexpr std::size_t kCheckThreads = 4;

// True when the file at `path` holds `expected`'s bytes; false when `cancel` stopped the reading.
bool CheckOne(const TlxExpectedFile& expected, std::vector<unsigned char>& buffer,
              const std::atomic<bool>& cancel) {
  platform::File file(platform::LongPath(expected.path), platform::File::Mode::ReadUncachedFlushed);
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  for (;;) {
    if (cancel.load()) return false;
    const std::size_t got = file.Read(buffer.data(), buffer.size());
    if (got == 0) break;
    size += got;
    crc = zip::Crc32(crc, buffer.data(), got);
    if (size > expected.size) break;  // already wrong; the rest changes nothing
  }
  if (size != expected.size || crc != expected.crc) {
    throw Error("The installed file \"" + expected.path +
                "\" does not hold what the archive holds (CRC-32 or size differ). The disk may be "
                "failing.");
  }
  return true;
}

}  // namespace

bool CheckInstalledFiles(const std::vector<TlxExpectedFile>& files,
                         const std::atomic<bool>& Cancel) {
  std::mutex mutex;
  std::size_t next = 0;
  bool stopped = false;  // cancelled, or a file failed
  std::exception_ptr failure;
  std::atomic<bool> cancelled{false};
  auto work = [&] {
    std::vector<unsigned char> buffer(kReadStep);
    for (;;) {
      std::size_t index = 0;
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopped || next == files.size()) return;
        index = next++;
      }
      try {
        if (CheckOne(files[index], buffer, Cancel)) continue;
        cancelled = true;
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        // The first failure found is the one the user hears of; the others stop after their file.
        if (!failure) failure = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(mutex);
      stopped = true;
    }
  };
  {
    std::vector<std::jthread> threads;
    const std::size_t count = std::min(kCheckThreads, files.size());
    for (std::size_t i = 1; i < count; ++i) threads.emplace_back(work);
    work();
  }
  if (failure) std::rethrow_exception(failure);
  return !cancelled.load();
}

}  // namespace lx
