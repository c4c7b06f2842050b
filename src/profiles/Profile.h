#pragma once

#include <cstdint>
#include <string>

namespace lx {

// One host profile: its descriptor file and the data folder it names. Only the two sizes change
// after construction.
class TlxProfile {
 public:
  // Reads the data folder (key AppInstDataDir of section Profile) from the descriptor at
  // `lypPath`. A missing descriptor, section or key gives an empty data folder; a descriptor that
  // stays unreadable raises lx::Error.
  TlxProfile(int lyVersionIndex, const std::string& profileName, const std::string& lypPath);
  // Takes the four values as given; nothing is checked.
  TlxProfile(int lyVersionIndex, const std::string& profileName, const std::string& lypPath,
             const std::string& appInstDataDir);

  int LYVersionIndex() const { return FLYVersionIndex; }
  const std::string& ProfileName() const { return FProfileName; }
  const std::string& LYPPath() const { return FLYPPath; }
  // The data folder exactly as found.
  const std::string& AppInstDataDir() const { return FAppInstDataDir; }

  // Bytes of all files of the data folder; -1 until measured.
  std::int64_t TotalSizeBytes() const { return FTotalSizeBytes; }
  void SetTotalSizeBytes(std::int64_t bytes) { FTotalSizeBytes = bytes; }
  // Bytes of the files under the data folder's Resources subfolder; 0 until measured.
  std::int64_t ResourcesSizeBytes() const { return FResourcesSizeBytes; }
  void SetResourcesSizeBytes(std::int64_t bytes) { FResourcesSizeBytes = bytes; }

  std::string LYVersionFolderSuffix() const;
  std::string LYVersionPretty() const;

 private:
  int FLYVersionIndex;
  std::string FProfileName;
  std::string FLYPPath;
  std::string FAppInstDataDir;
  std::int64_t FTotalSizeBytes = -1;
  std::int64_t FResourcesSizeBytes = 0;
};

}  // namespace lx
