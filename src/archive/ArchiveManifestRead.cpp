// Reading the manifest of a .lyprofile archive.
#include <string>

#include "archive/ArchiveManifestMember.h"
#include "archive/ProfileArchiver.h"
#include "platform/Error.h"
#include "zip/ZipReader.h"

namespace lx {

std::unique_ptr<TlxProfileManifest> TlxProfileArchiver::ReadArchiveManifest(
    const std::string& ArchivePath) {
  std::optional<std::string> bytes;
  {
    TlxZipReader reader(ArchivePath);
    bytes = ReadManifestMember(reader);
  }
  // An empty member is still read: it lists no profiles, which the window reports as such.
  if (!bytes) throw Error(zip::kErrNotFound);
  return TlxProfileManifest::LoadFromStream(*bytes);
}

}  // namespace lx
