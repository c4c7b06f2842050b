#include "transfer/ImportArchiveRead.h"

#include "archive/ProfileArchiver.h"

#include <exception>

namespace lx {

TlxImportArchive ReadImportArchive(const std::string& path) {
  TlxImportArchive archive;
  try {
    archive.Manifest = TlxProfileArchiver::ReadArchiveManifest(path);
  } catch (const std::exception& e) {
    archive.Manifest.reset();
    archive.Problem = std::string("Could not read archive: ") + e.what();
    return archive;
  }
  if (!archive.HasProfiles()) {
    archive.Problem =
        "No profiles found in the selected archive. The file may be corrupt or unreadable.";
  }
  return archive;
}

}  // namespace lx
