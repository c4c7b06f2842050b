#pragma once

#include <string>

namespace lx {

// The name given to a profile whose own name can name no folder: empty, or only dots and blanks
// ("", ".", "..", ". ."). "." and ".." would name a folder itself or its parent, and Windows
// drops the trailing dots and blanks of the others.
inline constexpr char kNamelessProfileName[] = "Profile";

// Whether `ProfileName` can name no folder (see kNamelessProfileName).
bool NamesNoFolder(const std::string& ProfileName);

// The folder name an archived profile is installed under: `ProfileName` with the characters
// Windows forbids in file names turned into "-", a reserved device name (CON, NUL, COM1 ...)
// given "_", and a trailing dot or blank turned into "-". A name made only of forbidden
// characters still yields a name; one that can name no folder becomes "Profile". The result is
// one plain folder name: never empty, never "." or "..", never holding a delimiter.
std::string ImportFolderName(const std::string& ProfileName);

// `Candidate` (a data-folder path), numbered until it is free: a name counts as taken while a
// file or folder of that name exists, or `ProfilesRoot` (the target version's descriptor folder,
// ending in a delimiter) holds a descriptor "<last part>.lyp". A name ending in "_<digits>" goes
// on counting ("Band_2" -> "Band_3"); any other, or one whose number does not fit a 32-bit
// integer, gets "_1" appended.
std::string UniqueFolderName(const std::string& Candidate, const std::string& ProfilesRoot);

// Creates a new folder `Folder`, numbered as UniqueFolderName does for as long as the name is
// taken, also by someone who created it between the test and the creation. Returns the path of
// the folder created. lx::Error when it cannot be created for another reason.
std::string CreateUniqueFolder(const std::string& Folder, const std::string& ProfilesRoot);

}  // namespace lx
