#include "transfer/ExportChecks.h"

#include "platform/Paths.h"
#include "profiles/ByteSize.h"
#include "profiles/VolumeQueries.h"

namespace lx {

namespace {

// An archive above this size cannot live on FAT32.
constexpr std::int64_t kFat32Limit = 0xFFFFFFFFLL;

bool IsFat32(const std::string& name) {
  if (name.size() != 5) return false;
  const char* fat = "FAT32";
  for (std::size_t i = 0; i < 5; ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != fat[i]) return false;
  }
  return true;
}

void AddBlock(std::string& message, const std::string& block) {
  if (!message.empty()) message += "\r\n\r\n";
  message += block;
}

}  // namespace

TlxVolumeQueries TlxVolumeQueries::System() {
  return {GetFreeSpaceBytes, GetFileSystemName};
}

std::string DestFolderOf(const std::string& archivePath) {
  for (std::size_t i = archivePath.size(); i > 0; --i) {
    const char c = archivePath[i - 1];
    if (platform::IsPathDelim(c) || (c == ':' && platform::kPathDelim == '\\')) {
      return archivePath.substr(0, i);
    }
  }
  return std::string();
}

std::string ExportSpaceProblems(std::int64_t Required, const std::string& TempPath,
                                const std::string& DestFolder, const TlxVolumeQueries& queries) {
  const std::int64_t tempFree = queries.FreeSpaceBytes(TempPath);
  const std::int64_t destFree = queries.FreeSpaceBytes(DestFolder);
  const bool mayPassFat32 = Required > kFat32Limit;
  const std::string size = FormatByteSize(Required);
  std::string message;
  if (tempFree >= 0 && tempFree < Required) {
    AddBlock(message, "Not enough space on the temporary drive.\r\nRequired: " + size +
                          "\r\nAvailable: " + FormatByteSize(tempFree) +
                          "\r\nLocation: " + TempPath);
  }
  if (mayPassFat32 && IsFat32(queries.FileSystemName(TempPath))) {
    AddBlock(message,
             "The temporary drive is formatted FAT32, which cannot hold files larger than 4 GB."
             "\r\nArchive size: " +
                 size + "\r\nLocation: " + TempPath +
                 "\r\n\r\nLyrimo builds the export archive in the system temporary folder before "
                 "copying it to the destination. Please change your TEMP environment variable to "
                 "a folder on a non-FAT32 drive.");
  }
  if (destFree >= 0 && destFree < Required) {
    AddBlock(message, "Not enough space on the destination drive.\r\nRequired: " + size +
                          "\r\nAvailable: " + FormatByteSize(destFree) +
                          "\r\nLocation: " + DestFolder);
  }
  if (mayPassFat32 && IsFat32(queries.FileSystemName(DestFolder))) {
    AddBlock(message,
             "The destination drive is formatted FAT32, which cannot hold files larger than 4 GB."
             "\r\nArchive size: " +
                 size + "\r\nLocation: " + DestFolder +
                 "\r\n\r\nPlease reformat the drive as exFAT (this will erase the drive; exFAT is "
                 "recommended for use on both Windows and Mac), or choose a different "
                 "destination.");
  }
  return message;
}

}  // namespace lx
