#include "archive/CopyFileWithProgress.h"

#include <algorithm>
#include <memory>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "profiles/ByteSize.h"

namespace lx {

namespace {

constexpr std::size_t kCopyStep = 1024 * 1024;

// Creates the file the copy goes to, beside `dest`, under a name nobody else holds.
std::unique_ptr<platform::File> CreatePartialFile(const std::string& dest) {
  for (int n = 0;; ++n) {
    std::string candidate = dest + (n == 0 ? "" : "." + std::to_string(n)) + ".tmp";
    if (platform::PathExistsQuiet(candidate)) continue;
    try {
      return std::make_unique<platform::File>(candidate, platform::File::Mode::CreateNew);
    } catch (const Error&) {
      // Taken between the test and the creation: try the next name; any other failure stands.
      if (!platform::PathExistsQuiet(candidate) || n >= 10000) throw;
    }
  }
}

// Removes the unfinished copy whatever happens to the copy itself.
class PartialFile {
 public:
  explicit PartialFile(std::unique_ptr<platform::File> file) : file_(std::move(file)) {}
  ~PartialFile() {
    if (!file_) return;
    const std::string path = file_->Path();
    file_.reset();
    try {
      platform::RemoveFile(path);
    } catch (const Error&) {
      // Nothing more can be done about a leftover here.
    }
  }
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  platform::File& File() { return *file_; }
  // The copy is complete: flushed, closed and renamed over `dest`.
  void Commit(const std::string& dest) {
    if (!file_->Flush()) throw Error("Cannot write file \"" + file_->Path() + "\".");
    const std::string path = file_->Path();
    file_->Close();
    platform::RenameFile(path, dest, true);
    file_.reset();
  }

 private:
  std::unique_ptr<platform::File> file_;
};

}  // namespace

bool CopyFileWithProgress(const std::string& Source, const std::string& Dest,
                          const TlxArchiveProgress& OnProgress, const std::atomic<bool>& Cancel,
                          std::int32_t BasePercent, std::int32_t RangePercent) {
  platform::File source(Source, platform::File::Mode::Read);
  const std::int64_t size = source.Size();
  PartialFile target(CreatePartialFile(Dest));
  const std::string status =
      "Copying " + FormatByteSize(size) + " archive to destination (this may take a while)...";
  const std::int32_t top = BasePercent + RangePercent;
  std::int64_t done = 0;
  std::size_t got = 0;
  do {
    got = platform::CopyRange(source, target.File(), kCopyStep);
    done += static_cast<std::int64_t>(got);
    if (OnProgress && size > 0) {
      const double percent =
          BasePercent + static_cast<double>(done) / static_cast<double>(size) * RangePercent;
      OnProgress(status, percent >= top ? top : static_cast<std::int32_t>(percent));
    }
  } while (got > 0 && !Cancel.load());
  if (got > 0) return false;  // stopped by Cancel before the end of the source
  target.Commit(Dest);
  return true;
}

}  // namespace lx
