#pragma once

#include <optional>
#include <string>

#include "zip/ZipReader.h"

namespace lx {

// The bytes of the archive's manifest: the first member called "manifest.json", whatever the case
// of its letters, so that the list the user chose from and the import read the same member.
// std::nullopt when the archive has no such member; lx::Error when the member claims more than
// a manifest can take, or cannot be read.
std::optional<std::string> ReadManifestMember(TlxZipReader& reader);

}  // namespace lx
