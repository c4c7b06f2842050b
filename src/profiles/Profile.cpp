/*
 * Builds the record of one profile, reading its data folder from the descriptor once, at
 * construction, unless the caller supplies it. The version texts are looked up from the index on
 * each call.
 */
#include "profiles/Profile.h"

#include "profiles/OptionsFile.h"
#include "profiles/VersionTable.h"

namespace lx {

namespace {

std::string ReadDataFolder(const std::string& lypPath) {
  // Passing false leaves a missing descriptor uncreated. Loading happens in this constructor, so
  // its retries delay the profile's construction.
  TlxOptionsFile descriptor(lypPath, false);
  descriptor.SetTree("Profile");
  return descriptor.ReadString("AppInstDataDir", "");
}

}  // namespace

TlxProfile::TlxProfile(int lyVersionIndex, const std::string& profileName,
                       const std::string& lypPath)
    : TlxProfile(lyVersionIndex, profileName, lypPath, ReadDataFolder(lypPath)) {}

TlxProfile::TlxProfile(int lyVersionIndex, const std::string& profileName,
                       const std::string& lypPath, const std::string& appInstDataDir)
    : FLYVersionIndex(lyVersionIndex),
      FProfileName(profileName),
      FLYPPath(lypPath),
      FAppInstDataDir(appInstDataDir) {}

std::string TlxProfile::LYVersionFolderSuffix() const {
  return VersionFolderSuffix(FLYVersionIndex);
}

std::string TlxProfile::LYVersionPretty() const {
  return VersionPrettyName(FLYVersionIndex);
}

}  // namespace lx
