#include "archive/CopyFolder.h"

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/ProfilesMgr.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace lx {

namespace {

// A cancel is looked at between steps of this size, so that a video of several GiB does not
// keep the user waiting.
constexpr std::size_t kCopyStep = 8u << 20;

// Files copied at the same time. A data folder is mostly many small files, each the kernel's work
// of creating and filling one file, or a few large ones, each the kernel's copy: two at a time
// keep two cores busy where one file at a time leaves one waiting.
constexpr std::size_t kCopyThreads = 2;
// Copies waiting for a thread; the walk waits beyond this, so a folder of 100,000 files costs no
// list of 100,000 paths.
constexpr std::size_t kQueuedCopies = 256;

// Copies one file, to its end even when it grew meanwhile; false when `cancel` stopped it. A
// file cut short by the cancel is removed: what stays in the new data folder is whole files only.
bool CopyOneFile(const std::string& from, const std::string& to, const std::atomic<bool>& cancel) {
  platform::File source(from, platform::File::Mode::Read);
  platform::File dest(to, platform::File::Mode::CreateAlways);
  for (;;) {
    if (cancel.load()) {
      dest.Close();
      platform::RemoveFile(to);
      return false;
    }
    // Fewer bytes than asked: the source ended.
    if (platform::CopyRange(source, dest, kCopyStep) < kCopyStep) break;
  }
  // On the disk before the descriptor that makes the profile visible is written: a write-back
  // error of a USB or network documents folder shows only here.
  dest.Sync();
  dest.Close();
  return true;
}

// The threads that copy the files the walk finds. The first failure stops the copying and is
// raised by Finish; a cancel stops it too.
class FileCopies {
 public:
  explicit FileCopies(const std::atomic<bool>& cancel) : cancel_(cancel) {
    for (std::size_t i = 0; i < kCopyThreads; ++i) threads_.emplace_back([this] { Run(); });
  }
  ~FileCopies() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
      closing_ = true;
      queue_.clear();
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  FileCopies(const FileCopies&) = delete;
  FileCopies& operator=(const FileCopies&) = delete;

  // Queues a copy, waiting while the queue is full; false once copying has stopped.
  bool Add(std::string from, std::string to) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopped_ || queue_.size() < kQueuedCopies; });
    if (stopped_) return false;
    queue_.emplace_back(std::move(from), std::move(to));
    changed_.notify_all();
    return true;
  }

  // Waits for every queued copy to end; raises the first failure.
  void Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    closing_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return busy_ == 0 && (queue_.empty() || stopped_); });
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stopped_ || closing_ || !queue_.empty(); });
      if (stopped_ || queue_.empty()) return;
      if (cancel_.load()) {
        stopped_ = true;
        queue_.clear();
        changed_.notify_all();
        return;
      }
      std::pair<std::string, std::string> copy = std::move(queue_.front());
      queue_.pop_front();
      ++busy_;
      changed_.notify_all();
      lock.unlock();
      bool whole = false;
      std::exception_ptr failure;
      try {
        whole = CopyOneFile(copy.first, copy.second, cancel_);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      --busy_;
      if (failure && !failure_) failure_ = failure;
      if (!whole) {
        stopped_ = true;
        queue_.clear();
      }
      changed_.notify_all();
    }
  }

  const std::atomic<bool>& cancel_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::string, std::string>> queue_;
  std::size_t busy_ = 0;  // copies running
  bool closing_ = false;  // no more copies come
  bool stopped_ = false;  // a copy failed or was cancelled: the rest is dropped
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;  // last: they start once the rest exists
};

// One folder of the walk: its listing, open while the folders below it are copied, and where its
// paths end in the walk's buffers.
struct Level {
  std::unique_ptr<platform::FolderEnumeration> listing;
  std::size_t sourceEnd;
  std::size_t destEnd;
  std::size_t shownEnd;
};

// Copies the tree depth first. The open listings are kept on the heap and the paths in one buffer
// each, so a tree many hundred levels deep (an archive can carry one) costs no stack and no copy
// of the path per level. `shown` is `source` as the user knows it, for messages: without the
// extended-length prefix. Each path ends in a delimiter.
void CopyTree(std::string source, std::string dest, std::string shown,
              const std::atomic<bool>& cancel, FileCopies& copies) {
  std::vector<Level> levels;
  auto enter = [&] {
    auto listing = std::make_unique<platform::FolderEnumeration>(source + "*");
    if (!listing->IsOpen()) throw Error("Cannot read folder \"" + shown + "\".");
    levels.push_back({std::move(listing), source.size(), dest.size(), shown.size()});
  };
  enter();
  // Every folder below is made when the walk enters it, before any file of it is queued.
  platform::CreateFolderTree(dest);
  platform::DirEntry entry;
  while (!levels.empty()) {
    const Level& level = levels.back();
    source.resize(level.sourceEnd);
    dest.resize(level.destEnd);
    shown.resize(level.shownEnd);
    if (!level.listing->Next(entry)) {
      levels.pop_back();
      if (cancel.load()) return;
      continue;
    }
    if (entry.name == "." || entry.name == "..") continue;
    if ((entry.attr & platform::kAttrSymLink) == 0) {
      if ((entry.attr & platform::kAttrDirectory) != 0) {
        platform::CreateFolderTree(dest + entry.name);
        source += entry.name + platform::kPathDelim;
        dest += entry.name + platform::kPathDelim;
        shown += entry.name + platform::kPathDelim;
        enter();
        continue;  // the cancel is looked at when this folder is done
      }
      if (!copies.Add(source + entry.name, dest + entry.name)) return;
    }
    if (cancel.load()) return;
  }
}

}  // namespace

void CopyFolder(const std::string& Source, const std::string& Dest,
                const std::atomic<bool>& Cancel) {
  const std::string source = TlxProfilesMgr::TrailingSlash(Source);
  FileCopies copies(Cancel);
  CopyTree(platform::LongPath(source), platform::LongPath(TlxProfilesMgr::TrailingSlash(Dest)),
           source, Cancel, copies);
  copies.Finish();
}

}  // namespace lx
