// Reading the manifest of a .lyprofile archive.
#include <cstdint>
#include <string>

#include "archive/ProfileArchiver.h"
#include "zip/ZipReader.h"
#include "platform/Error.h"

namespace lx {

namespace {

// A real manifest takes a few kilobytes; a member claiming more is no manifest of ours, and
// reading it whole into memory would only serve whoever made it.
constexpr std::uint64_t kMaxManifestBytes = 16u * 1024 * 1024;

}  // namespace

std::unique_ptr<TlxProfileManifest> TlxProfileArchiver::ReadArchiveManifest(
    const std::string& ArchivePath) {
  std::string bytes;
  {
    TlxZipReader reader(ArchivePath);
    // The first member of that name counts, whatever the case of its letters; the import
    // installs from the same one.
    const auto index = reader.IndexOf("manifest.json");
    if (!index) throw Error(zip::kErrNotFound);
    if (reader.Entry(*index).uncompressedSize > kMaxManifestBytes) {
      throw Error("The archive's manifest is larger than 16 MB; it is not a profile archive.");
    }
    bytes = reader.Read(*index);
  }
  return TlxProfileManifest::LoadFromStream(bytes);
}

}  // namespace lx
