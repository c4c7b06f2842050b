#pragma once

#include <memory>
#include <string>

#include "archive/ProfileManifest.h"

namespace lx {

// An archive opened for import: its manifest, and what to tell the user when there is nothing
// to import from it.
struct TlxImportArchive {
  // The manifest; null when the archive or its manifest could not be read.
  std::unique_ptr<TlxProfileManifest> Manifest;
  // "" when the manifest lists profiles; otherwise "Could not read archive: " and the reason,
  // or the text for an archive that lists none.
  std::string Problem;

  bool Readable() const { return Manifest != nullptr; }
  bool HasProfiles() const { return Manifest && !Manifest->Profiles.empty(); }
};

// Reads the manifest of the archive at `path`. Never throws: what goes wrong is in `Problem`.
TlxImportArchive ReadImportArchive(const std::string& path);

}  // namespace lx
