#pragma once

#include <string>

// Folder and path services of the operating system. Paths are UTF-8 everywhere above this layer.
namespace lx::platform {

#ifdef _WIN32
inline constexpr char kPathDelim = '\\';
#else
inline constexpr char kPathDelim = '/';
#endif

// True for the characters that separate folders on this system ("\" and "/" on Windows, "/" here).
bool IsPathDelim(char c);

// The shared application data folder (CSIDL_COMMON_APPDATA), without a guaranteed trailing
// delimiter; empty when the system cannot tell. On POSIX: $LYRIMO_PROGRAMDATA, else
// /var/lib/lyrimo/ProgramData.
std::string CommonAppDataFolder();

// The public documents folder (CSIDL_COMMON_DOCUMENTS); empty when unknown. On POSIX:
// $LYRIMO_PUBLIC_DOCUMENTS, else /var/lib/lyrimo/Public Documents.
std::string CommonDocumentsFolder();

// The user's temporary folder, always ending in a delimiter ($TMPDIR or /tmp/ on POSIX).
std::string TempFolder();

// The full path of the running program's executable; empty when the system cannot tell.
std::string ProgramPath();

// The folder that holds the running program, ending in a delimiter.
std::string ProgramFolder();

// The form the system needs to open any path however long: on Windows the absolute, canonical
// path with the "\\?\" (or "\\?\UNC\") prefix; elsewhere the path unchanged.
std::string LongPath(const std::string& path);

// The long form of a path whose parts may be 8.3 short names (GetLongPathNameW); the path
// unchanged when that fails or the system has no short names.
std::string LongPathName(const std::string& path);

}  // namespace lx::platform
