#pragma once

#include <string>
#include <vector>

namespace lx {

// The names the profiles of one archive go by, in the order given. The import installs each
// profile under its name repaired for Windows (ImportFolderName), and Windows takes two names
// that differ only in case for one; so within an archive no two names may be one folder name
// after the repair, ignoring case ("Service 10:30" and "Service 10-30", "Main" and "main"): the
// first keeps its name, a later one gets "_1" (then "_2", ...) appended, choosing a suffix that
// no other profile of the archive is called. A name that can name no folder ("..", "", " ")
// becomes "Profile" first.
std::vector<std::string> UniqueArchiveNames(const std::vector<std::string>& names);

}  // namespace lx
