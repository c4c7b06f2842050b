#include "archive/ImportTempFolder.h"

#include "archive/TempNames.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/FreeName.h"
#include "platform/Paths.h"

namespace lx {

std::string CreateExclusiveFolder(const std::string& parent, const std::string& stem) {
  platform::CreateFolderTree(parent);
  return platform::CreateUnderFreeName(platform::NumberedNames(parent + stem),
                                       [](const std::string& path) {
                                         platform::CreateFolder(path);
                                         return path + platform::kPathDelim;
                                       });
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
