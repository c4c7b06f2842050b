#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace lx {

// Which check before a run refused it.
enum class TlxRefusal {
  None,            // every check passed: the run may start
  HostRunning,     // the host application runs
  NoArchivePath,   // export: no destination chosen (the front end asks for one and checks again)
  NoSelection,     // no profile chosen
  NoValidArchive,  // import: no archive file at the path, or its manifest is not loaded
  NoInstallation,  // import: no host version that can receive profiles
  NoRoom,          // a drive too small, or FAT32 for an archive that may reach 4 GiB
  NotWritable,     // the destination folder takes no files (read only, gone, no access)
};

// How the front end shows a refusal's text.
enum class TlxNotice {
  None,           // nothing to show
  WarningDialog,  // a modal warning with a single OK
  ErrorDialog,    // a modal error with a single OK
  ResultText,     // the result line of the window
};

// The figures of the space checks, filled once the checks got that far. Free space is -1 when
// it cannot be found out (and is then not checked).
struct TlxSpaceFigures {
  std::int64_t Required = 0;
  std::string TempPath;
  std::int64_t TempFree = -1;
  std::string DestFolder;  // export: the archive's folder; import: the public documents folder
  std::int64_t DestFree = -1;
};

// The verdict of the checks before an export or an import.
struct TlxTransferCheck {
  TlxRefusal Refusal = TlxRefusal::None;
  TlxNotice Notice = TlxNotice::None;
  std::string Text;  // the message, "\r\n" line breaks; "" for None and NoArchivePath
  TlxSpaceFigures Figures;

  bool Passed() const { return Refusal == TlxRefusal::None; }

  static TlxTransferCheck Refused(TlxRefusal refusal, TlxNotice notice, std::string text) {
    TlxTransferCheck check;
    check.Refusal = refusal;
    check.Notice = notice;
    check.Text = std::move(text);
    return check;
  }
};

}  // namespace lx
