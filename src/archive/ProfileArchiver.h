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

// How an export that raised nothing ended.
enum class TlxExportEnd {
  Complete,   // the archive is at the destination (read back and proven, unless asked not to)
  Cancelled,  // nothing of this export is at the destination
  // Cancelled while the archive at the destination was being read back: it is complete and in
  // place, but not proven.
  CancelledUnverified,
};

// What an import that stopped before its end did with the profile it was installing.
struct TlxImportStop {
  // The profile (as the archive's manifest names it) whose installation was stopped, "" when
  // the import stopped between profiles or finished.
  std::string ProfileName;
  // Its new data folder when it could not be removed again, with the system's cause; "" when it
  // was removed (or there was none).
  std::string Leftover;
};

// Writes profiles into a .lyprofile archive and installs them from one. Class functions only:
// every call creates and releases its own reader or writer, progress adapter and manifest.
// Defined by job: ProfileArchiverExport.cpp, ProfileArchiverImport.cpp, and ReadArchiveManifest
// with the manifest's other readers in ProfileManifestRead.cpp.
class TlxProfileArchiver {
 public:
  TlxProfileArchiver() = delete;

  // Writes `Profiles` (borrowed; their sizes serve only the percentages) into a new archive at
  // `DestPath`, built in the temporary folder and copied there when complete. With `Verify` the
  // copy is read back from the destination's medium and proven before it replaces what was at
  // `DestPath`; a copy that does not read back as written fails the export and is not kept.
  // `Leftovers`, when given, receives a line for each file the run made and could not remove
  // again (naming it and the system's cause), however the run ends.
  static TlxExportEnd CreateArchive(const std::string& DestPath,
                                    const std::vector<const TlxProfile*>& Profiles,
                                    bool IncludeResources, const TlxArchiveProgress& OnProgress,
                                    const std::atomic<bool>& Cancel, bool Verify = true,
                                    std::vector<std::string>* Leftovers = nullptr);

  // The manifest of the archive at `ArchivePath`; the caller owns it.
  static std::unique_ptr<TlxProfileManifest> ReadArchiveManifest(const std::string& ArchivePath);

  // Installs the manifest's profiles at `SelectedIndices` into host version `TargetVersionIndex`.
  // `WarningMsg` is emptied first and holds the warning text when names were repaired but the media
  // databases could not follow, each reason on a line of its own after it. `Imported`, when given,
  // receives each profile installed (also those installed before a cancellation or a failure).
  // A profile whose installation is stopped (cancelled or failed) loses its new data folder
  // again, as no descriptor points at it; `Stop`, when given, tells which profile that was. With
  // `Verify` every installed file is read back from the disk and checked against the archive's
  // size and CRC-32 before the profile's descriptor is written. `Leftovers`, as for CreateArchive,
  // what the unpacking folder's removal had to leave.
  static void ExtractArchive(const std::string& ArchivePath,
                             const std::vector<std::int32_t>& SelectedIndices,
                             std::int32_t TargetVersionIndex, const TlxArchiveProgress& OnProgress,
                             const std::atomic<bool>& Cancel, std::string& WarningMsg,
                             std::vector<TlxImportedProfile>* Imported = nullptr,
                             TlxImportStop* Stop = nullptr, bool Verify = true,
                             std::vector<std::string>* Leftovers = nullptr);
};

}  // namespace lx
