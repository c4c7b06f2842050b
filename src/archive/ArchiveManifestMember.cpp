#include "archive/ArchiveManifestMember.h"

#include <cstdint>

#include "platform/Error.h"

namespace lx {

namespace {

// A real manifest takes a few kilobytes; a member claiming more is no manifest of ours, and
// reading it whole into memory would only serve whoever made it.
constexpr std::uint64_t kMaxManifestBytes = 16u * 1024 * 1024;

}  // namespace

std::optional<std::string> ReadManifestMember(TlxZipReader& reader) {
  const auto index = reader.IndexOf("manifest.json");
  if (!index) return std::nullopt;
  if (reader.Entry(*index).uncompressedSize > kMaxManifestBytes) {
    throw Error("The archive's manifest is larger than 16 MB; it is not a profile archive.");
  }
  return reader.Read(*index);
}

}  // namespace lx
