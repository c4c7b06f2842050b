#pragma once

#include <string>

namespace lx {

// The host versions the tool knows, by version index 0 to 3.
inline constexpr int kVersionCount = 4;

// The suffix of the version's root folder after "Lyrimo" ("", ".v6.1", ".v7", ".v8"); "" for an
// index outside the table, which therefore falls back on the oldest version's folders.
std::string VersionFolderSuffix(int versionIndex);

// The version's display name ("Lyrimo 2007-2009" ... "Lyrimo 8"); for an index outside the
// table, "Lyrimo (version N)" so that a stray index from an archive stays recognisable.
std::string VersionPrettyName(int versionIndex);

}  // namespace lx
