#include "archive/CopyFileWithProgress.h"

#include <algorithm>
#include <memory>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"
#include "platform/FreeName.h"
#include "profiles/ByteSize.h"

namespace lx {

namespace {

constexpr std::size_t kCopyStep = 1024 * 1024;

// The user chose `dest` and never heard of the helper file beside it: a failure on the helper
// is reported against `dest`, with the system's cause.
[[noreturn]] void FailOnDest(const platform::FileError& error, const std::string& dest) {
  throw platform::FileError(error.Action(), dest, error.Cause());
}

// Creates the file the copy goes to, beside `dest`, under a name nobody else holds.
std::unique_ptr<platform::File> CreatePartialFile(const std::string& dest) {
  try {
    return platform::CreateUnderFreeName(
        platform::NumberedNames(dest, ".", ".tmp"), [](const std::string& candidate) {
          return std::make_unique<platform::File>(candidate, platform::File::Mode::CreateNew);
        });
  } catch (const platform::FileError& e) {
    FailOnDest(e, dest);
  }
}

// Removes the unfinished copy whatever happens to the copy itself.
class PartialFile {
 public:
  explicit PartialFile(std::unique_ptr<platform::File> file)
      : file_(std::move(file)), path_(file_->Path()) {}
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
  const std::string& Path() const { return path_; }
  // The copy is complete: flushed, closed and renamed over `dest`.
  void Commit(const std::string& dest) {
    // A full disk may show only when the buffers go out.
    file_->Sync();
    file_->Close();
    try {
      platform::RenameFile(path_, dest, true);
    } catch (const Error& e) {
      throw Error("Cannot replace file \"" + dest + "\": " + e.what());
    }
    file_.reset();
  }

 private:
  std::unique_ptr<platform::File> file_;
  std::string path_;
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
  try {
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
  } catch (const platform::FileError& e) {
    if (e.Path() == target.Path()) FailOnDest(e, Dest);
    throw;
  }
  return true;
}

}  // namespace lx
