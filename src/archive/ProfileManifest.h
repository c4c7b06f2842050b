#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lx {

// One profile listed in an archive's manifest.
class TlxProfileManifestEntry {
 public:
  std::string ProfileName;  // also the name of the profile's folder inside the archive
  std::int32_t LYVersionIndex = 0;
  bool HasResources = false;
  std::int64_t DataSizeBytes = 0;
};

// The archive's table of contents, stored as its last member "manifest.json". The import
// addresses entries by their position in `Profiles`.
class TlxProfileManifest {
 public:
  // Version "1.0", the current local time, source platform "Windows", no profiles.
  TlxProfileManifest();

  std::string Version;
  double CreatedDate = 0;  // days since 30 December 1899, local time
  std::string SourcePlatform;
  std::vector<TlxProfileManifestEntry> Profiles;

  // Appends the document's UTF-8 bytes (CR LF lines, two-space indentation) to `stream`.
  void SaveToStream(std::string& stream) const;

  // Reads a document. Bytes that are no JSON object give a manifest without profiles; a document
  // whose "profiles" cannot be read raises lx::Error.
  static std::unique_ptr<TlxProfileManifest> LoadFromStream(std::string_view stream);
};

}  // namespace lx
