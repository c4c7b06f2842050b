#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/ProfileManifest.h"
#include "profiles/Profile.h"

namespace lx {

// What the user asked to export. The profiles are borrowed from the caller's list and must
// outlive the checks and the run.
struct TlxExportRequest {
  std::string ArchivePath;
  std::vector<const TlxProfile*> Profiles;  // the chosen profiles, in list order
  bool IncludeResources = true;
  // Read the archive back from the destination and prove it before reporting success.
  bool Verify = true;
};

// What the user asked to import. The manifest is borrowed: the one read from `ArchivePath`,
// or null when it could not be read.
struct TlxImportRequest {
  std::string ArchivePath;
  const TlxProfileManifest* Manifest = nullptr;
  std::vector<std::int32_t> SelectedIndices;  // positions in the manifest's list, in list order
  std::int32_t TargetVersion = -1;            // the version index to import into; -1 for none
  // Read every installed file back and check it against the archive before its profile is
  // made visible.
  bool Verify = true;
};

}  // namespace lx
