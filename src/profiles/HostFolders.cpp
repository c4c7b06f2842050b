/*
 * Answers where the host's two shared folders are: an override set for the whole process wins,
 * otherwise the platform is asked afresh on each call. Both path functions run through HostFolder,
 * which shares one mutex-guarded object with the setter.
 */
#include "profiles/HostFolders.h"

#include <mutex>

#include "platform/Paths.h"

namespace lx {

namespace {

struct Overrides {
  std::mutex lock;
  std::string commonAppData;
  std::string commonDocuments;
};

Overrides& TheOverrides() {
  static Overrides overrides;
  return overrides;
}

std::string WithDelimiter(std::string folder) {
  if (folder.empty() || !platform::IsPathDelim(folder.back())) folder += platform::kPathDelim;
  return folder;
}

template <typename Query>
std::string HostFolder(std::string Overrides::*field, Query query) {
  {
    Overrides& overrides = TheOverrides();
    std::lock_guard guard(overrides.lock);
    if (!(overrides.*field).empty()) return WithDelimiter(overrides.*field);
  }
  try {
    // Runs after the lock is released, so a slow system query does not hold up other callers.
    // Whatever it throws ends as the lone delimiter.
    return WithDelimiter(query());
  } catch (...) {
    return WithDelimiter({});
  }
}

}  // namespace

std::string CommonAppDataPath() {
  return HostFolder(&Overrides::commonAppData, platform::CommonAppDataFolder);
}

std::string CommonDocumentsPath() {
  return HostFolder(&Overrides::commonDocuments, platform::CommonDocumentsFolder);
}

void SetHostFolderOverrides(const std::string& commonAppData, const std::string& commonDocuments) {
  Overrides& overrides = TheOverrides();
  std::lock_guard guard(overrides.lock);
  overrides.commonAppData = commonAppData;
  overrides.commonDocuments = commonDocuments;
}

}  // namespace lx
