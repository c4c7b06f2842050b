#pragma once

#include <string>

#include "platform/File.h"
#include "zip/ZipSource.h"

namespace lx {

// An archive file, opened for reading (others may read it too) for the source's life.
class TlxZipFileSource : public TlxZipSource {
 public:
  // `mode` is Read, or ReadUncached to read what the medium holds.
  explicit TlxZipFileSource(const std::string& path,
                            platform::File::Mode mode = platform::File::Mode::Read);

  std::uint64_t Size() const override { return size_; }
  void ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override;
  void Close() override { file_.Close(); }

 private:
  platform::File file_;
  std::uint64_t size_ = 0;
};

}  // namespace lx
