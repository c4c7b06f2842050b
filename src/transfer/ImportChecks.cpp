#include "transfer/ImportChecks.h"

#include "profiles/ByteSize.h"
#include "transfer/TransferSizes.h"

namespace lx {

namespace {

TlxTransferCheck NoValidArchive() {
  return TlxTransferCheck::Refused(TlxRefusal::NoValidArchive, TlxNotice::ResultText,
                                   "Please select a valid .lyprofile file.");
}

}  // namespace

TlxTransferCheck CheckImportSource(const TlxImportRequest& request,
                                   const TlxTransferEnvironment& env) {
  if (env.HostRunning()) {
    return TlxTransferCheck::Refused(
        TlxRefusal::HostRunning, TlxNotice::WarningDialog,
        "Lyrimo is currently running.\r\n\r\nPlease close Lyrimo before importing "
        "profiles.");
  }
  if (request.ArchivePath.empty() || !env.FileExists(request.ArchivePath)) {
    return NoValidArchive();
  }
  if (request.TargetVersion < 0) {
    return TlxTransferCheck::Refused(TlxRefusal::NoInstallation, TlxNotice::ResultText,
                                     "No Lyrimo installation found.");
  }
  return {};
}

TlxTransferCheck CheckImportSelection(const TlxImportRequest& request,
                                      const TlxTransferEnvironment& env) {
  if (request.SelectedIndices.empty()) {
    return TlxTransferCheck::Refused(TlxRefusal::NoSelection, TlxNotice::ResultText,
                                     "No profiles selected for import.");
  }
  // Rows left over from an archive read before one that failed point into no loaded manifest:
  // importing them would take profiles from the wrong archive, or none at all.
  if (request.Manifest == nullptr) return NoValidArchive();
  for (std::int32_t index : request.SelectedIndices) {
    if (index < 0 || static_cast<std::size_t>(index) >= request.Manifest->Profiles.size()) {
      return NoValidArchive();
    }
  }
  TlxTransferCheck check;
  TlxSpaceFigures& figures = check.Figures;
  figures.Required = ImportRequiredBytes(*request.Manifest, request.SelectedIndices);
  figures.TempPath = env.TempFolder();
  figures.TempFree = env.Volumes.FreeSpaceBytes(figures.TempPath);
  figures.DestFolder = env.DocumentsFolder();
  figures.DestFree = env.Volumes.FreeSpaceBytes(figures.DestFolder);
  check.Text = ImportSpaceProblems(figures);
  if (!check.Text.empty()) {
    check.Refusal = TlxRefusal::NoRoom;
    check.Notice = TlxNotice::ErrorDialog;
  }
  return check;
}

TlxTransferCheck CheckImport(const TlxImportRequest& request, const TlxTransferEnvironment& env) {
  TlxTransferCheck check = CheckImportSource(request, env);
  if (!check.Passed()) return check;
  return CheckImportSelection(request, env);
}

std::string ImportSpaceProblems(const TlxSpaceFigures& figures) {
  const std::int64_t required = figures.Required;
  std::string message;
  if (figures.TempFree >= 0 && figures.TempFree < required) {
    message = "Not enough space on the temporary drive.\r\nRequired: " + FormatByteSize(required) +
              "\r\nAvailable: " + FormatByteSize(figures.TempFree) +
              "\r\nLocation: " + figures.TempPath;
  }
  if (figures.DestFree >= 0 && figures.DestFree < required) {
    if (!message.empty()) message += "\r\n\r\n";
    message +=
        "Not enough space on the destination drive.\r\nRequired: " + FormatByteSize(required) +
        "\r\nAvailable: " + FormatByteSize(figures.DestFree) +
        "\r\nLocation: " + figures.DestFolder;
  }
  return message;
}

std::string ImportSpaceProblems(std::int64_t Required, const std::string& TempPath,
                                const std::string& DestRoot, const TlxVolumeQueries& queries) {
  TlxSpaceFigures figures;
  figures.Required = Required;
  figures.TempPath = TempPath;
  figures.TempFree = queries.FreeSpaceBytes(TempPath);
  figures.DestFolder = DestRoot;
  figures.DestFree = queries.FreeSpaceBytes(DestRoot);
  return ImportSpaceProblems(figures);
}

}  // namespace lx
