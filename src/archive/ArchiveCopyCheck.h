#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveProgress.h"
#include "zip/ZipWriter.h"

namespace lx {

// Proves the copy of a finished archive at `copyPath` (beside `dest`, about to take its place):
// reads it back from the medium, bypassing what the system still keeps of it, and checks that its
// central directory lists exactly the members `written` (names, methods, sizes, CRC-32) and that
// every member unpacks to its size and CRC-32. A drive that fails, or that holds less than it
// claims (fake-capacity USB sticks), is caught here rather than on the day the archive is needed.
//
// Reports "Verifying: " + the member's file name, from BasePercent to BasePercent + RangePercent
// by bytes. Returns false when `Cancel` stopped it (nothing is then known of the copy). A mismatch
// or a read failure raises lx::Error naming `dest`.
bool VerifyArchiveCopy(const std::string& copyPath, const std::string& dest,
                       const std::vector<TlxZipWrittenMember>& written,
                       const TlxArchiveProgress& OnProgress, const std::atomic<bool>& Cancel,
                       std::int32_t BasePercent, std::int32_t RangePercent);

}  // namespace lx
