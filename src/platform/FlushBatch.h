#pragma once

#include <memory>
#include <string>

#include "platform/File.h"

namespace lx::platform {

// Brings the files written below one folder to the disk together, as cheaply as the system
// allows: a folder of 30,000 small files flushed one by one costs more than writing them.
//
// Each file of the batch is handed to Closing before it is closed, and Commit is called once
// they are all closed; only then are they on the disk. Where the system can write out a whole
// file system at once (Linux), Closing does nothing and Commit does that, reporting a write-back
// failure of any file written since the batch began. Where it cannot for a user (Windows),
// Closing flushes each file and Commit has nothing left to do.
class FlushBatch {
 public:
  // `folder` exists; the files of the batch are written below it.
  explicit FlushBatch(const std::string& folder);
  ~FlushBatch();
  FlushBatch(const FlushBatch&) = delete;
  FlushBatch& operator=(const FlushBatch&) = delete;

  // Called from any thread; raises the system's cause as File::Sync does.
  void Closing(File& file) const;
  // Raises the system's cause, naming the folder.
  void Commit();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string folder_;
};

}  // namespace lx::platform
