#pragma once

#include <array>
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
class TlxZipPipeline {
 public:
  using Progress = TlxZipWriter::Progress;

  explicit TlxZipPipeline(TlxZipWriter& writer);
  // Drops files not yet written (the archive is being abandoned) and stops the threads.
  ~TlxZipPipeline();
  TlxZipPipeline(const TlxZipPipeline&) = delete;
  TlxZipPipeline& operator=(const TlxZipPipeline&) = delete;

  void SetProgress(Progress progress) { progress_ = std::move(progress); }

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

  TlxZipWriter& writer_;
  Progress progress_;
  std::array<std::unique_ptr<zip::EncoderLane>, 2> lanes_;
  std::deque<Pending> pending_;
};

}  // namespace lx
