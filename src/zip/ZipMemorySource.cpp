/*
 * Serves archive reads from bytes held in memory.
 */
#include "zip/ZipMemorySource.h"

#include <cstring>

#include "platform/Error.h"
#include "zip/ZipFormat.h"

namespace lx {

void TlxZipMemorySource::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
  // Subtracting avoids the wrap-around that offset + size could suffer.
  if (offset > bytes_.size() || size > bytes_.size() - offset) throw Error(zip::kErrRead);
  if (size > 0) std::memcpy(buffer, bytes_.data() + offset, size);
}

}  // namespace lx
