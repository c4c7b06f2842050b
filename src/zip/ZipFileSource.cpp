/*
 * Serves reads at given offsets of an archive file, checked against the size taken once at
 * opening.
 */
#include "zip/ZipFileSource.h"

#include "platform/Error.h"
#include "zip/ZipFormat.h"

namespace lx {

TlxZipFileSource::TlxZipFileSource(const std::string& path, platform::File::Mode mode)
    : file_(path, mode), size_(static_cast<std::uint64_t>(file_.Size())) {}

void TlxZipFileSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
  // Subtracting avoids the overflow that offset + size could have.
  if (offset > size_ || size > size_ - offset) throw Error(zip::kErrRead);
  file_.Seek(static_cast<std::int64_t>(offset));
  if (file_.Read(buffer, size) != size) throw Error(zip::kErrRead);
}

}  // namespace lx
