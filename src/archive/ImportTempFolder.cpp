#include "archive/ImportTempFolder.h"

#include "archive/TempNames.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace lx {

std::string CreateExclusiveFolder(const std::string& parent, const std::string& stem) {
  platform::CreateFolderTree(parent);
  for (int n = 0;; ++n) {
    const std::string path = parent + stem + (n == 0 ? std::string() : "_" + std::to_string(n));
    if (platform::PathExistsQuiet(path)) continue;
    try {
      platform::CreateFolder(path);
      return path + platform::kPathDelim;
    } catch (const Error&) {
      // Taken between the test and the creation: the next number. Any other failure stands.
      if (!platform::PathExistsQuiet(path)) throw;
    }
  }
}

TlxImportTempFolder::TlxImportTempFolder()
    : path_(CreateExclusiveFolder(platform::TempFolder(), "LYProfileImport_" + LocalTimeStamp())) {}

TlxImportTempFolder::~TlxImportTempFolder() {
  try {
    platform::RemoveFolderTree(path_);
  } catch (const Error&) {
    // A leftover in the temporary folder is all that can remain.
  }
}

}  // namespace lx
