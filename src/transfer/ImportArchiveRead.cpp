#include "transfer/ImportArchiveRead.h"

#include "archive/ProfileArchiver.h"
#include "platform/FileSystem.h"
#include "zip/ZipFormat.h"

#include <exception>

namespace lx {

TlxImportArchive ReadImportArchive(const std::string& path) {
  TlxImportArchive archive;
  // The reader's own words for these two ("Stream read error", "The specified file was not
  // found") send the user looking for a missing file; they are said plainly instead.
  if (platform::FileSizeOf(path) == 0) {
    archive.Problem = "Could not read archive: " + path + " is empty";
    return archive;
  }
  try {
    archive.Manifest = TlxProfileArchiver::ReadArchiveManifest(path);
  } catch (const std::exception& e) {
    archive.Manifest.reset();
    const std::string message = e.what();
    archive.Problem = "Could not read archive: " +
                      (message == zip::kErrNotFound
                           ? std::string("not a profile archive (it has no manifest.json)")
                           : message);
    return archive;
  }
  if (!archive.HasProfiles()) {
    archive.Problem =
        "No profiles found in the selected archive. The file may be corrupt or unreadable.";
  }
  return archive;
}

}  // namespace lx
