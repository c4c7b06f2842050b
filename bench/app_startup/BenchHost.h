#pragma once

#include <string>

namespace lx::bench {

// A host of many Lyrimo 8 profiles: each descriptor under ProgramData names a data folder under
// Public Documents holding `filesPerProfile` small files (databases, settings, media, library),
// spread over sub-folders of at most 100 files. Lyrimo 7 is installed too, without profiles.
struct BenchHostShape {
  int profiles = 200;
  int filesPerProfile = 6;
};

// Writes the host into `folder` (created; it must not hold a host yet). Raises on any failure.
void WriteBenchHost(const std::string& folder, const BenchHostShape& shape);

// Points the program's folders (ProgramData, Public Documents, the temporary folder) at the host
// in `folder`, for this process and every process it starts.
void UseBenchHost(const std::string& folder);

}  // namespace lx::bench
