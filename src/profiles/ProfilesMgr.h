#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "profiles/Profile.h"

namespace lx {

// A list of profiles; whoever asked for it owns the list and its records.
using TlxProfileList = std::vector<std::unique_ptr<TlxProfile>>;

// Where the host keeps its profiles, which versions and profiles exist, and how large they are.
class TlxProfilesMgr {
 public:
  TlxProfilesMgr() = delete;

  // The version's root folder under the shared application data folder
  // (...Corvanta/Lyrimo<suffix>/), ending in a delimiter.
  static std::string RootDirectoryForVersionIndex(int versionIndex);
  // The version's descriptor folder: the root folder + "Profiles" + delimiter.
  static std::string DirectoryForVersionIndex(int versionIndex);
  // `text` with a delimiter appended unless it is empty or already ends in one.
  static std::string TrailingSlash(const std::string& text);

  // The indices (ascending) of the versions whose root folder exists.
  static std::vector<int> GetInstalledVersions();

  // The standard search: the descriptors of every version's descriptor folder, versions in
  // order and each version's profiles in logical name order, with the data folder read from
  // each descriptor. A descriptor that stays unreadable raises lx::Error.
  static TlxProfileList GetProfilesList();
  // The directory scan: every "*.lyp" file below `directory` (`depthLimit` folder levels down,
  // negative for all), with version and data folder derived from the path alone. Folders that
  // cannot be read contribute nothing; a raised `cancel` ends the scan with what it found.
  static TlxProfileList GetProfilesList(const std::string& directory);
  static TlxProfileList GetProfilesList(const std::string& directory, int depthLimit);
  static TlxProfileList GetProfilesList(const std::string& directory, int depthLimit,
                                        const std::atomic<bool>& cancel);

  // Measures the profile's data folder: all files, and those under its Resources subfolder
  // (spelled in any ASCII case). A missing data folder measures 0 and 0.
  static void CalculateProfileSize(TlxProfile& profile);
};

}  // namespace lx
