/*
 * Builds the host's folder paths for each version by joining text, and probes the disk to see
 * which versions exist. Both the descriptor folder and the installed check start from the same
 * root path.
 */
#include "profiles/ProfilesMgr.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/HostFolders.h"
#include "profiles/VersionTable.h"

namespace lx {

std::string TlxProfilesMgr::RootDirectoryForVersionIndex(int versionIndex) {
  return CommonAppDataPath() + "Corvanta" + platform::kPathDelim + "Lyrimo" +
         VersionFolderSuffix(versionIndex) + platform::kPathDelim;
}

std::string TlxProfilesMgr::DirectoryForVersionIndex(int versionIndex) {
  return RootDirectoryForVersionIndex(versionIndex) + "Profiles" + platform::kPathDelim;
}

std::string TlxProfilesMgr::TrailingSlash(const std::string& text) {
  // Empty text stays empty, because a lone delimiter would name the file system's root.
  if (text.empty() || platform::IsPathDelim(text.back())) return text;
  return text + platform::kPathDelim;
}

std::vector<int> TlxProfilesMgr::GetInstalledVersions() {
  std::vector<int> versions;
  for (int i = 0; i < kVersionCount; ++i) {
    if (platform::DirectoryExists(RootDirectoryForVersionIndex(i))) versions.push_back(i);
  }
  return versions;
}

}  // namespace lx
