#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "archive/ArchiveProgress.h"
#include "archive/PartialFile.h"

namespace lx {

// Copies `Source` to `Dest` in 1 MiB steps, reporting "Copying <size> archive to destination
// (this may take a while)..." with percentages from BasePercent to BasePercent + RangePercent.
//
// The bytes go to a new file beside `Dest`, which is flushed and renamed over `Dest` only once
// it is complete: a copy that fails or is cancelled removes that file and leaves whatever was at
// `Dest` untouched. Returns true when the copy was completed, false when `Cancel` stopped it.
// Failures name `Dest` (not the helper file) and keep the system's cause.
bool CopyFileWithProgress(const std::string& Source, const std::string& Dest,
                          const TlxArchiveProgress& OnProgress, const std::atomic<bool>& Cancel,
                          std::int32_t BasePercent, std::int32_t RangePercent);

// The copying alone, into `Target`, which is left uncommitted: true when all of `Source` went
// there, false when `Cancel` stopped it.
bool CopyIntoWithProgress(const std::string& Source, PartialFile& Target,
                          const TlxArchiveProgress& OnProgress, const std::atomic<bool>& Cancel,
                          std::int32_t BasePercent, std::int32_t RangePercent);

}  // namespace lx
