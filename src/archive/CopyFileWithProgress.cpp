/*
 * Copies a file in steps into a PartialFile that stays uncommitted while the copying runs. The
 * inner function reports and looks at the cancel after each step, and the outer one commits only
 * when it returns true, so a cancel or an exception leaves before the commit.
 */
#include "archive/CopyFileWithProgress.h"

#include "archive/PartialFile.h"
#include "platform/File.h"
#include "profiles/ByteSize.h"

namespace lx {

namespace {

constexpr std::size_t kCopyStep = 1024 * 1024;

}  // namespace

bool CopyFileWithProgress(const std::string& Source, const std::string& Dest,
                          const TlxArchiveProgress& OnProgress, const std::atomic<bool>& Cancel,
                          std::int32_t BasePercent, std::int32_t RangePercent) {
  PartialFile target(Dest);
  if (!CopyIntoWithProgress(Source, target, OnProgress, Cancel, BasePercent, RangePercent)) {
    return false;
  }
  target.Commit();
  return true;
}

bool CopyIntoWithProgress(const std::string& Source, PartialFile& target,
                          const TlxArchiveProgress& OnProgress, const std::atomic<bool>& Cancel,
                          std::int32_t BasePercent, std::int32_t RangePercent) {
  platform::File source(Source, platform::File::Mode::Read);
  const std::int64_t size = source.Size();
  const std::string status =
      "Copying " + FormatByteSize(size) + " archive to destination (this may take a while)...";
  const std::int32_t top = BasePercent + RangePercent;
  std::int64_t done = 0;
  std::size_t got = 0;
  try {
    do {
      got = platform::CopyRange(source, target.File(), kCopyStep);
      done += static_cast<std::int64_t>(got);
      // An empty source reports nothing: its size would be the divisor below.
      if (OnProgress && size > 0) {
        // Copying 4 MiB with base 10 and range 80, the first step reports 10 + 1/4 * 80 = 30.
        const double percent =
            BasePercent + static_cast<double>(done) / static_cast<double>(size) * RangePercent;
        // A source that grows during the copy takes `done` past `size`; the cap keeps the report
        // within its range.
        OnProgress(status, percent >= top ? top : static_cast<std::int32_t>(percent));
      }
    } while (got > 0 && !Cancel.load());
  } catch (...) {
    target.Rethrow(std::current_exception());
  }
  // Also a cancel that came with the last report: once committed, the copy has replaced what
  // was at the destination, and taking it back would leave nothing there.
  return !Cancel.load();
}

}  // namespace lx
