#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace lx {

// The volume queries the export's checks ask; tests put in their own.
struct TlxVolumeQueries {
  std::function<std::int64_t(const std::string&)> FreeSpaceBytes;  // -1 when unknown
  std::function<std::string(const std::string&)> FileSystemName;   // "" when unknown
  static TlxVolumeQueries System();
};

// The folder part of an archive path: up to and including its last delimiter or drive colon;
// "" when it has neither.
std::string DestFolderOf(const std::string& archivePath);

// Why an export of `Required` bytes cannot start: the temporary or destination drive too small,
// or formatted FAT32 while the archive may reach 4 GiB. The blocks are separated by an empty
// line ("\r\n" line breaks); "" when nothing stands in the way.
std::string ExportSpaceProblems(std::int64_t Required, const std::string& TempPath,
                                const std::string& DestFolder,
                                const TlxVolumeQueries& queries = TlxVolumeQueries::System());

}  // namespace lx
