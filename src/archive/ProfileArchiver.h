#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveProgress.h"
#include "archive/ProfileManifest.h"
#include "profiles/Profile.h"

namespace lx {

// Where one profile of an import was installed.
struct TlxImportedProfile {
  std::string ProfileName;     // as the archive's manifest names it
  std::string DataFolder;      // the new data folder
  std::string DescriptorPath;  // the descriptor written; "" when the archive held none
};

// Writes profiles into a .lyprofile archive and installs them from one. Class functions only:
// every call creates and releases its own reader or writer, progress adapter and manifest.
class TlxProfileArchiver {
 public:
  TlxProfileArchiver() = delete;

  // Writes `Profiles` (borrowed; their sizes serve only the percentages) into a new archive at
  // `DestPath`, built in the temporary folder and copied there when complete. `Leftovers`, when
  // given, receives a line for each file the run made and could not remove again (naming it and
  // the system's cause), however the run ends.
  static void CreateArchive(const std::string& DestPath,
                            const std::vector<const TlxProfile*>& Profiles, bool IncludeResources,
                            const TlxArchiveProgress& OnProgress, const std::atomic<bool>& Cancel,
                            std::vector<std::string>* Leftovers = nullptr);

  // The manifest of the archive at `ArchivePath`; the caller owns it.
  static std::unique_ptr<TlxProfileManifest> ReadArchiveManifest(const std::string& ArchivePath);

  // Installs the manifest's profiles at `SelectedIndices` into host version `TargetVersionIndex`.
  // `WarningMsg` is emptied first and holds the warning text when names were repaired but the media
  // databases could not follow, each reason on a line of its own after it. `Imported`, when given,
  // receives each profile installed (also those installed before a cancellation or a failure);
  // `Leftovers`, as for CreateArchive, what the unpacking folder's removal had to leave.
  static void ExtractArchive(const std::string& ArchivePath,
                             const std::vector<std::int32_t>& SelectedIndices,
                             std::int32_t TargetVersionIndex, const TlxArchiveProgress& OnProgress,
                             const std::atomic<bool>& Cancel, std::string& WarningMsg,
                             std::vector<TlxImportedProfile>* Imported = nullptr,
                             std::vector<std::string>* Leftovers = nullptr);
};

}  // namespace lx
