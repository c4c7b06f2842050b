#include "transfer/ExportChecks.h"

#include "platform/PathParts.h"
#include "platform/Paths.h"
#include "profiles/ByteSize.h"
#include "transfer/TransferSizes.h"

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

TlxTransferCheck CheckExportHost(const TlxTransferEnvironment& env) {
  if (env.HostRunning()) {
    return TlxTransferCheck::Refused(
        TlxRefusal::HostRunning, TlxNotice::WarningDialog,
        "Lyrimo is currently running.\r\n\r\nPlease close Lyrimo before exporting "
        "profiles.");
  }
  return {};
}

TlxTransferCheck CheckExportRequest(const TlxExportRequest& request,
                                    const TlxTransferEnvironment& env) {
  if (request.ArchivePath.empty()) {
    return TlxTransferCheck::Refused(TlxRefusal::NoArchivePath, TlxNotice::None, "");
  }
  if (request.Profiles.empty()) {
    return TlxTransferCheck::Refused(TlxRefusal::NoSelection, TlxNotice::ResultText,
                                     "No profiles selected for export.");
  }
  TlxTransferCheck check;
  TlxSpaceFigures& figures = check.Figures;
  figures.Required = ExportRequiredBytes(request.Profiles, request.IncludeResources);
  figures.TempPath = env.TempFolder();
  figures.DestFolder = DestFolderOf(request.ArchivePath);
  // A bare file name is written into the working folder, so that is the drive to ask about.
  if (figures.DestFolder.empty()) figures.DestFolder = std::string(".") + platform::kPathDelim;
  figures.TempFree = env.Volumes.FreeSpaceBytes(figures.TempPath);
  figures.DestFree = env.Volumes.FreeSpaceBytes(figures.DestFolder);
  check.Text = ExportSpaceProblems(figures, env.Volumes);
  if (!check.Text.empty()) {
    check.Refusal = TlxRefusal::NoRoom;
    check.Notice = TlxNotice::ErrorDialog;
  }
  return check;
}

TlxTransferCheck CheckExport(const TlxExportRequest& request, const TlxTransferEnvironment& env) {
  TlxTransferCheck check = CheckExportHost(env);
  if (!check.Passed()) return check;
  return CheckExportRequest(request, env);
}

std::string DestFolderOf(const std::string& archivePath) {
  return platform::ParentFolderOrDrive(archivePath);
}

std::string ExportSpaceProblems(const TlxSpaceFigures& figures, const TlxVolumeQueries& queries) {
  const std::int64_t required = figures.Required;
  const bool mayPassFat32 = required > kFat32Limit;
  const std::string size = FormatByteSize(required);
  std::string message;
  if (figures.TempFree >= 0 && figures.TempFree < required) {
    AddBlock(message, "Not enough space on the temporary drive.\r\nRequired: " + size +
                          "\r\nAvailable: " + FormatByteSize(figures.TempFree) +
                          "\r\nLocation: " + figures.TempPath);
  }
  if (mayPassFat32 && IsFat32(queries.FileSystemName(figures.TempPath))) {
    AddBlock(message,
             "The temporary drive is formatted FAT32, which cannot hold files larger than 4 GB."
             "\r\nArchive size: " +
                 size + "\r\nLocation: " + figures.TempPath +
                 "\r\n\r\nLyrimo builds the export archive in the system temporary folder before "
                 "copying it to the destination. Please change your TEMP environment variable to "
                 "a folder on a non-FAT32 drive.");
  }
  if (figures.DestFree >= 0 && figures.DestFree < required) {
    AddBlock(message, "Not enough space on the destination drive.\r\nRequired: " + size +
                          "\r\nAvailable: " + FormatByteSize(figures.DestFree) +
                          "\r\nLocation: " + figures.DestFolder);
  }
  if (mayPassFat32 && IsFat32(queries.FileSystemName(figures.DestFolder))) {
    AddBlock(message,
             "The destination drive is formatted FAT32, which cannot hold files larger than 4 GB."
             "\r\nArchive size: " +
                 size + "\r\nLocation: " + figures.DestFolder +
                 "\r\n\r\nPlease reformat the drive as exFAT (this will erase the drive; exFAT is "
                 "recommended for use on both Windows and Mac), or choose a different "
                 "destination.");
  }
  return message;
}

std::string ExportSpaceProblems(std::int64_t Required, const std::string& TempPath,
                                const std::string& DestFolder, const TlxVolumeQueries& queries) {
  TlxSpaceFigures figures;
  figures.Required = Required;
  figures.TempPath = TempPath;
  figures.TempFree = queries.FreeSpaceBytes(TempPath);
  figures.DestFolder = DestFolder;
  figures.DestFree = queries.FreeSpaceBytes(DestFolder);
  return ExportSpaceProblems(figures, queries);
}

}  // namespace lx
