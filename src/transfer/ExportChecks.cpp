/*
 * Decides whether an export may start and, if not, which refusal and text the user gets.
 * CheckExport asks about the running host first and then goes through the request, from the cheap
 * tests on its fields to measuring both drives and finally testing that the destination can be
 * written. The required size is computed once and held against the temporary and the destination
 * drive alike, because the archive is built in the first and then copied to the second.
 */
#include "transfer/ExportChecks.h"

#include "platform/PathParts.h"
#include "platform/Paths.h"
#include "profiles/ByteSize.h"
#include "profiles/ExportSize.h"
#include "transfer/SpaceReport.h"
#include "transfer/WriteProbe.h"

namespace lx {

namespace {

// An archive above this size cannot live on FAT32.
constexpr std::int64_t kFat32Limit = 0xFFFFFFFFLL;

// Compares without regard to ASCII case and needs the whole name to match: "fat32" passes, "FAT"
// fails on its length, and "exFAT", also five characters, fails at its first letter.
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

}  // namespace

TlxTransferCheck CheckExportHost(const TlxTransferEnvironment& env) {
  if (env.HostRunning()) {
    return TlxTransferCheck::Refused(
        TlxRefusal::HostRunning, TlxNotice::WarningDialog,
        "Lyrimo is currently running.\r\n\r\nPlease close Lyrimo before exporting "
        "profiles.");
  }
  // A default check carries no refusal and so counts as passed, which lets CheckExport go on to
  // the request.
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
  // A bare file name is written into the working folder, so that is the drive to ask about.
  std::string destFolder = DestFolderOf(request.ArchivePath);
  if (destFolder.empty()) destFolder = std::string(".") + platform::kPathDelim;
  TlxTransferCheck check;
  // The figures stay in the check whether it passes or is refused for lack of room, so the caller
  // can show them either way.
  check.Figures = MeasureSpace(ExportRequiredBytes(request.Profiles, request.IncludeResources),
                               env.TempFolder(), destFolder, env.Volumes);
  check.Text = ExportSpaceProblems(check.Figures, env.Volumes);
  if (!check.Text.empty()) {
    check.Refusal = TlxRefusal::NoRoom;
    check.Notice = TlxNotice::ErrorDialog;
    return check;
  }
  // Comes after the space test, so a full drive is reported as such first. The refusal returned is
  // the one CheckWritable built, not the check holding the figures above.
  if (TlxTransferCheck write = CheckWritable(destFolder, true, env); !write.Passed()) return write;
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
  // The file-system names are asked for only when the archive may pass the limit.
  const auto addFat32 = [&](std::string& message, const char* drive, const std::string& location,
                            const char* advice) {
    // A size of 4294967295 bytes still fits on FAT32 and returns here without a query; 4294967296,
    // exactly 4 GiB, goes on to ask for the name.
    if (required <= kFat32Limit || !IsFat32(queries.FileSystemName(location))) return;
    AddMessageBlock(message, std::string("The ") + drive +
                                 " drive is formatted FAT32, which cannot hold files larger than "
                                 "4 GB.\r\nArchive size: " +
                                 FormatByteSize(required) + "\r\nLocation: " + location +
                                 "\r\n\r\n" + advice);
  };
  std::string message;
  // Both drives are always examined and each finding is appended, so one message can name a
  // shortage and a FAT32 limit for both drives. The temporary drive comes first.
  AddSpaceShortage(message, "temporary", required, figures.TempFree, figures.TempPath);
  addFat32(message, "temporary", figures.TempPath,
           "Lyrimo builds the export archive in the system temporary folder before copying it "
           "to the destination. Please change your TEMP environment variable to a folder on a "
           "non-FAT32 drive.");
  AddSpaceShortage(message, "destination", required, figures.DestFree, figures.DestFolder);
  addFat32(message, "destination", figures.DestFolder,
           "Please reformat the drive as exFAT (this will erase the drive; exFAT is recommended "
           "for use on both Windows and Mac), or choose a different destination.");
  return message;
}

std::string ExportSpaceProblems(std::int64_t Required, const std::string& TempPath,
                                const std::string& DestFolder, const TlxVolumeQueries& queries) {
  return ExportSpaceProblems(MeasureSpace(Required, TempPath, DestFolder, queries), queries);
}

}  // namespace lx
