#pragma once

#include <cstdint>
#include <string>

#include "archive/ArchiveProgress.h"

namespace lx {

// Turns the ZIP writer's per-file reports (source path, bytes of it read so far) into the
// percentages of one phase of an operation.
class TProgressBridge {
 public:
  TlxArchiveProgress ArchiveProgress;  // empty: nothing is reported
  std::int32_t BasePercent = 0;
  std::int32_t RangePercent = 0;
  std::string StatusPrefix;
  std::int64_t TotalBytes = 0;  // 0 or less: nothing is reported
  std::int64_t BytesDone = 0;   // of the files finished earlier in the phase
  std::int64_t LastFilePosition = 0;
  std::string LastFileName;

  // A new file is recognised only by a change of its source path.
  void OnZipProgress(const std::string& FileName, std::int64_t Position);
};

}  // namespace lx
