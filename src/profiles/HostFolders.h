#pragma once

#include <string>

namespace lx {

// The shared application data folder the host keeps its profile descriptors under, ending in a
// delimiter; a lone delimiter when the system cannot tell. Never raises.
std::string CommonAppDataPath();

// The public documents folder that imported data folders go under, ending in a delimiter; a
// lone delimiter when the system cannot tell. Never raises.
std::string CommonDocumentsPath();

// Replaces the folders the two functions above report, for the whole process (for example to
// read the profiles of an old disk mounted elsewhere). An empty text removes the override.
void SetHostFolderOverrides(const std::string& commonAppData, const std::string& commonDocuments);

}  // namespace lx
