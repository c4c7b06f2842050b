/*
 * Places a byte position within one source file on the percentage range of a whole phase, carrying
 * a running total from file to file.
 */
#include "archive/ProgressBridge.h"

#include <algorithm>

#include "platform/PathParts.h"

namespace lx {

void TProgressBridge::OnZipProgress(const std::string& FileName, std::int64_t Position) {
  if (!ArchiveProgress || TotalBytes <= 0) return;
  if (FileName != LastFileName) {
    BytesDone += LastFilePosition;
    LastFilePosition = 0;
    LastFileName = FileName;
  }
  LastFilePosition = Position;
  // With BasePercent 10, RangePercent 80, TotalBytes 1000, BytesDone 200 and Position 300, share
  // is 0.5 and the value reported is 50.
  const double share = static_cast<double>(BytesDone + Position) / static_cast<double>(TotalBytes);
  const double percent = static_cast<double>(BasePercent) + share * RangePercent;
  const std::int32_t cap = BasePercent + RangePercent;
  // Compared in double first: a wildly short total must not overflow the integer.
  const auto value =
      percent >= cap
          ? cap
          : static_cast<std::int32_t>(std::max(percent, static_cast<double>(BasePercent)));
  ArchiveProgress(StatusPrefix + platform::LastPart(FileName), value);
}

}  // namespace lx
