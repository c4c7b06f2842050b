/*
 * Turns a finished run's outcome into lines for the user. RunSummaryLines picks the import or the
 * export part by the outcome's kind and then appends the leftovers, whichever kind it was.
 * RunReport puts those lines below the outcome's own text.
 */
#include "transfer/RunSummary.h"

#include "platform/PathParts.h"
#include "platform/Paths.h"
#include "profiles/ByteSize.h"

namespace lx {

namespace {

void AddImportLines(const TlxRunOutcome& outcome, std::vector<std::string>& lines) {
  if (!outcome.Imported.empty()) {
    lines.push_back(outcome.Imported.size() == 1 ? "Installed profile:" : "Installed profiles:");
    for (const TlxImportedProfile& profile : outcome.Imported) {
      const std::string name = InstalledName(profile);
      // The arrow appears only when the installed name differs: profile `Work` in a folder
      // `Work_2` reads `Work → Work_2`.
      lines.push_back("  " + (name == profile.ProfileName
                                  ? name
                                  : profile.ProfileName + " \xE2\x86\x92 " + name));  // U+2192
    }
  } else if (outcome.End != TlxRunEnd::Succeeded) {
    // Reached only for a failed or cancelled run; a successful one with an empty list gets no line
    // here.
    lines.push_back("No profile was installed.");
  }
  if (!outcome.Interrupted.empty()) {
    lines.push_back("Stopped while copying " + outcome.Interrupted +
                    "; that profile was not installed.");
  }
}

}  // namespace

std::string InstalledName(const TlxImportedProfile& profile) {
  // Trailing delimiters go first, so that the last part is the folder's name and not empty; the
  // size test keeps a lone delimiter from being stripped away.
  std::string folder = profile.DataFolder;
  while (folder.size() > 1 && platform::IsPathDelim(folder.back())) folder.pop_back();
  const std::string name = platform::LastPart(folder);
  return name.empty() ? profile.ProfileName : name;
}

std::vector<std::string> RunSummaryLines(const TlxRunOutcome& outcome) {
  std::vector<std::string> lines;
  if (outcome.Kind == TlxRunKind::Import) {
    AddImportLines(outcome, lines);
  } else if (outcome.End == TlxRunEnd::Succeeded && !outcome.ArchivePath.empty()) {
    lines.push_back("Archive size: " + (outcome.ArchiveSizeBytes >= 0
                                            ? FormatByteSize(outcome.ArchiveSizeBytes)
                                            : std::string("unknown (the file could not be read)")));
  }
  if (!outcome.Leftovers.empty()) {
    lines.push_back("Could not remove (delete by hand):");
    for (const std::string& leftover : outcome.Leftovers) lines.push_back("  " + leftover);
  }
  return lines;
}

std::string RunReport(const TlxRunOutcome& outcome) {
  std::string report = outcome.Text;
  const std::vector<std::string> lines = RunSummaryLines(outcome);
  // This break and the one that starts the first line together make the empty line; without
  // summary lines the text stays as it is.
  if (!lines.empty()) report += "\r\n";
  for (const std::string& line : lines) report += "\r\n" + line;
  return report;
}

}  // namespace lx
