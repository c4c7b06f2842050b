#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "profiles/ProfilesMgr.h"

namespace lx {

// The volume queries the checks ask; tests put in their own.
struct TlxVolumeQueries {
  std::function<std::int64_t(const std::string&)> FreeSpaceBytes;  // -1 when unknown
  std::function<std::string(const std::string&)> FileSystemName;   // "" when unknown
  static TlxVolumeQueries System();
};

// Everything the checks before a run ask of the computer, so that tests need no running host,
// no real drives and no real folders.
struct TlxTransferEnvironment {
  std::function<bool()> HostRunning;
  // The temporary folder where archives are built and unpacked, ending in a delimiter.
  std::function<std::string()> TempFolder;
  // The public documents folder that imported data folders go under, ending in a delimiter.
  std::function<std::string()> DocumentsFolder;
  // True when a file (not a folder) exists at the path, links followed.
  std::function<bool(const std::string&)> FileExists;
  TlxVolumeQueries Volumes;
  // "" when files can be written in the folder; otherwise the system's message. The flag: the
  // folder must exist already (false: the run creates it). Unset: not asked.
  std::function<std::string(const std::string&, bool)> WriteProblem;
  // What the window lists: the installed versions (indices, ascending) and the local profiles
  // (raises lx::Error when a descriptor or folder cannot be read).
  std::function<std::vector<int>()> InstalledVersions;
  std::function<TlxProfileList()> LocalProfiles;

  static TlxTransferEnvironment System();
};

}  // namespace lx
