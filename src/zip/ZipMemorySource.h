#pragma once

#include <string>
#include <utility>

#include "zip/ZipSource.h"

namespace lx {

// An archive held in memory; the source keeps its own copy of the bytes.
class TlxZipMemorySource : public TlxZipSource {
 public:
  explicit TlxZipMemorySource(std::string bytes) : bytes_(std::move(bytes)) {}

  std::uint64_t Size() const override { return bytes_.size(); }
  void ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override;

 private:
  std::string bytes_;
};

}  // namespace lx
