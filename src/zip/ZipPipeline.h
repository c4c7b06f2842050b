#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "zip/ZipWriter.h"

namespace lx {

namespace zip {
class EncoderLane;
}

// Adds files to a ZIP writer with the reading and deflating done on two other threads: while
// the writer takes one file's encoded bytes, the next file is already being deflated. Members
// keep the order in which they were added, and the archive is byte for byte what adding them
// one by one gives. Progress reports come on the calling thread, one per read of a source.
//
// Any failure (a source that cannot be read, a write error, a cancel) leaves the pipeline
// unusable: files queued behind the failed one are in an unknown state, so every later call is
// refused with the container's write error.
class TlxZipPipeline {
 public:
  using Progress = TlxZipWriter::Progress;

  explicit TlxZipPipeline(TlxZipWriter& writer);
  // Drops files not yet written (the archive is being abandoned) and stops the threads.
  ~TlxZipPipeline();
  TlxZipPipeline(const TlxZipPipeline&) = delete;
  TlxZipPipeline& operator=(const TlxZipPipeline&) = delete;

  void SetProgress(Progress progress) { progress_ = std::move(progress); }
  // A flag read before every read of a source and every piece written (null: none). When it is
  // seen set, the call that saw it raises TlxZipCancelled and the member being written is
  // abandoned with the writer: the archive must then be deleted.
  void SetCancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }

  // Queues a file; earlier ones may be written meanwhile. A source that cannot be read raises
  // its error here or from a later call, once the writer reaches it.
  void AddFile(const std::string& sourcePath, const std::string& entryName,
               TlxZipWriter::Method method, const TlxZipSourceInfo& info);
  // Writes every queued file.
  void Flush();

 private:
  struct Pending {
    std::size_t lane;
    std::string source;
    std::string entryName;
    TlxZipWriter::Method method;
    TlxZipSourceInfo info;
  };
  void WriteOldest();
  void Queue(const std::string& sourcePath, const std::string& entryName,
             TlxZipWriter::Method method, const TlxZipSourceInfo& info);
  void CheckUsable() const;

  TlxZipWriter& writer_;
  Progress progress_;
  const std::atomic<bool>* cancel_ = nullptr;
  bool broken_ = false;
  std::array<std::unique_ptr<zip::EncoderLane>, 2> lanes_;
  std::deque<Pending> pending_;
};

}  // namespace lx
