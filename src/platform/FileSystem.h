#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Queries and changes of the file system. Nothing here raises unless its comment says so.
namespace lx::platform {

// File attribute bits, with the values Windows gives them.
enum FileAttr : std::uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolume = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrSymLink = 0x40,
  kAttrNormal = 0x80,
  kAttrTemporary = 0x100,
  kAttrAny = 0x1FF,
  // Beyond the bits a search asks for: the system's mark of a link or other reparse point.
  kAttrReparsePoint = 0x400,
};

using FileTime = std::chrono::system_clock::time_point;

struct DirEntry {
  std::string name;       // name only, no folder
  std::int64_t size = 0;  // bytes; 0 for folders
  // The system's attribute bits with their Windows values (on POSIX the FileAttr bits that
  // apply); kAttrSymLink marks a link, and a link to a folder has kAttrDirectory as well.
  std::uint32_t attr = 0;
  FileTime lastWriteUtc{};  // last write time, UTC
};

// One open enumeration of a folder, filtered by a wildcard with the Windows rules ("*" and "?",
// letters compared without regard to case). Every entry comes back, "." and ".." and hidden ones
// included; filtering by attribute is the caller's business.
//
// A folder that is there but cannot be listed is never taken for an empty one: the constructor
// and Next raise lx::Error naming the folder (or the entry) and the system's cause when the
// folder cannot be opened, when the listing breaks off, and when an entry's attributes cannot
// be read. Only a folder that does not exist opens without raising, as not open; an entry that
// vanished between the listing and the reading of its attributes is left out.
class FolderEnumeration {
 public:
  // `pattern` is a folder followed by a delimiter and a wildcard, e.g. "C:\Data\*.lyp".
  explicit FolderEnumeration(const std::string& pattern);
  ~FolderEnumeration();
  FolderEnumeration(const FolderEnumeration&) = delete;
  FolderEnumeration& operator=(const FolderEnumeration&) = delete;

  // The next entry, or false at the end of the folder (at once when it does not exist).
  bool Next(DirEntry& entry);
  // False when the folder does not exist (or a part of its path is not a folder).
  bool IsOpen() const;
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Identity of a folder on its volume, so that a walk can tell it is already inside it even when
// reached through a link. The index is up to 128 bits wide (Windows' file ID; the inode here).
struct FolderIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;      // low 64 bits
  std::uint64_t indexHigh = 0;  // high 64 bits; 0 where the system has 64-bit indices only
  friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
  // File systems without stable file IDs (some network shares) report an index of 0, or all
  // bits set, for every folder: such an identity tells folders apart from nothing.
  bool IsKnown() const {
    const bool allZero = index == 0 && indexHigh == 0;
    // All bits set in the 64 or the 128 bits: the system's "invalid file ID".
    const bool allOnes =
        index == ~std::uint64_t{0} && (indexHigh == 0 || indexHigh == ~std::uint64_t{0});
    return !allZero && !allOnes;
  }
};
// The folder's identity, or nullopt when the system cannot tell it (never an unknown one).
std::optional<FolderIdentity> IdentityOf(const std::string& folder);

// Existence tests that never show a system error box for drives that are not ready.
bool PathExistsQuiet(const std::string& path);
bool DirectoryExists(const std::string& path);  // links to folders count
bool FileExists(const std::string& path);       // a file, not a folder

// What `path` names, links followed, as a listing would show it; nullopt when nothing is there
// (or a link leads nowhere). lx::Error naming the path when the system cannot tell: a failure to
// read must not pass for absence.
std::optional<DirEntry> EntryOf(const std::string& path);

// Size of a file in bytes, or -1 when it cannot be read.
std::int64_t FileSizeOf(const std::string& path);

// Changes; each raises lx::Error with a message naming the path when it fails.
void CreateFolder(const std::string& path);      // one level; an existing folder is an error
void CreateFolderTree(const std::string& path);  // all missing levels; existing is fine
void RemoveFile(const std::string& path);        // a missing file is fine
void RemoveFolderTree(const std::string& path);  // a missing folder is fine; links are not followed
// Removes the folder only if it is empty; false when it stays (not empty, in use, missing). For
// tidying up a folder the program made, which loses nothing when it stays.
bool RemoveEmptyFolder(const std::string& path);
void RenameFile(const std::string& from, const std::string& to, bool replaceExisting);

// Removes `path`, a file or a folder with everything in it (links are not followed), as far as it
// can: it goes on past what cannot be removed, and gives a file another process holds a moment to
// be let go. Returns a line for each thing that stayed, naming it and the system's cause, as
// RemoveFile's and RemoveFolderTree's errors word it; none when all went or nothing was there.
std::vector<std::string> RemoveAsFarAsPossible(const std::string& path);

// Converts the last-write time to the local time zone.
FileTime UtcToLocal(FileTime utc);

}  // namespace lx::platform
