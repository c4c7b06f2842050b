#include "ExportCommand.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Output.h"
#include "ProgressBar.h"
#include "transfer/ExportChecks.h"
#include "archive/ProfileArchiver.h"
#include "platform/Console.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "profiles/HostRunning.h"
#include "profiles/ProfilesMgr.h"
#include "profiles/VersionTable.h"

namespace lx::cli {

namespace {

struct ExportOptions {
  std::string out;
  bool noMedia = false;
  bool all = false;
  std::vector<std::string> names;
  std::string from;
};

// Set by Ctrl-C; lives as long as the program, as the interrupt handler needs.
std::atomic<bool> g_cancel{false};

// The version index `text` names: "7", "Lyrimo 7", "2007", "2007-2009", "0" ... "3" are not
// taken as indices but as the version's own number, as users call them.
int VersionFromText(const std::string& text) {
  for (int index = 0; index < kVersionCount; ++index) {
    const std::string pretty = VersionPrettyName(index);  // "Lyrimo 7"
    const std::string number = pretty.substr(pretty.find(' ') + 1);
    if (text == pretty || text == number || text == number.substr(0, number.find('-'))) {
      return index;
    }
  }
  throw Error("Unknown Lyrimo version \"" + text + "\" (use 2007, 6, 7 or 8).");
}

std::vector<const TlxProfile*> Choose(const TlxProfileList& profiles,
                                      const ExportOptions& options) {
  const int version = options.from.empty() ? -1 : VersionFromText(options.from);
  auto fits = [version](const TlxProfile& p) {
    return version < 0 || p.LYVersionIndex() == version;
  };
  std::vector<const TlxProfile*> chosen;
  if (options.all) {
    for (const auto& p : profiles) {
      if (fits(*p)) chosen.push_back(p.get());
    }
    return chosen;
  }
  for (const std::string& name : options.names) {
    bool found = false;
    for (const auto& p : profiles) {
      if (p->ProfileName() == name && fits(*p)) {
        chosen.push_back(p.get());
        found = true;
      }
    }
    if (!found) throw Error("No profile named \"" + name + "\" was found.");
  }
  return chosen;
}

void Measure(TlxProfile& profile) {
  try {
    TlxProfilesMgr::CalculateProfileSize(profile);
  } catch (const Error&) {
    // As in the window: a profile that cannot be measured counts as 0 bytes and still goes.
    profile.SetTotalSizeBytes(0);
  }
}

std::int64_t ExportSize(const TlxProfile& p, bool includeResources) {
  if (p.TotalSizeBytes() < 0) return 0;
  return includeResources ? p.TotalSizeBytes() : p.TotalSizeBytes() - p.ResourcesSizeBytes();
}

int RunExport(const ExportOptions& options) {
  if (options.all == !options.names.empty()) {
    WriteErr("lyprofile: name the profiles to export, or give --all (not both)\n");
    return kExitUsage;
  }
  if (IsHostRunning()) {
    WriteErr(
        "Lyrimo is currently running.\r\n\r\nPlease close Lyrimo before exporting "
        "profiles.\r\n");
    return kExitFailure;
  }
  TlxProfileList profiles = TlxProfilesMgr::GetProfilesList();
  std::vector<const TlxProfile*> chosen = Choose(profiles, options);
  if (chosen.empty()) {
    WriteErr("No profiles selected for export.\r\n");
    return kExitFailure;
  }
  const bool includeResources = !options.noMedia;
  std::int64_t required = 0;
  for (const auto& p : profiles) {
    for (const TlxProfile* c : chosen) {
      if (c == p.get()) {
        Measure(*p);
        required += ExportSize(*p, includeResources);
        break;
      }
    }
  }
  std::string destFolder = DestFolderOf(options.out);
  if (destFolder.empty()) destFolder = std::string(".") + platform::kPathDelim;
  const std::string problems = ExportSpaceProblems(required, platform::TempFolder(), destFolder);
  if (!problems.empty()) {
    WriteErr(problems + "\r\n");
    return kExitFailure;
  }

  platform::CancelOnInterrupt(g_cancel);
  ProgressBar bar;
  try {
    TlxProfileArchiver::CreateArchive(
        options.out, chosen, includeResources,
        [&bar](const std::string& status, std::int32_t percent) { bar.Update(status, percent); },
        g_cancel);
  } catch (const Error& e) {
    bar.Finish();
    if (g_cancel.load()) {
      WriteErr("Export cancelled.\n");
      return kExitInterrupted;
    }
    throw Error(std::string("Export failed: ") + e.what());
  }
  bar.Finish();
  if (g_cancel.load()) {
    WriteErr("Export cancelled.\n");
    return kExitInterrupted;
  }
  WriteOut("Profiles exported successfully to:\r\n" + options.out + "\r\n");
  return kExitOk;
}

}  // namespace

VerbAction AddExportCommand(CLI::App& app) {
  auto options = std::make_shared<ExportOptions>();
  CLI::App* cmd = app.add_subcommand("export", "Write profiles into a .lyprofile archive");
  cmd->add_option("--out", options->out, "The archive to write (replaced when it exists)")
      ->required();
  cmd->add_flag("--no-media", options->noMedia, "Leave the media folders (Resources) out");
  CLI::Option* all = cmd->add_flag("--all", options->all, "Export every profile");
  cmd->add_option("names", options->names, "The profiles to export, by name")->excludes(all);
  cmd->add_option("--from", options->from, "Only profiles of this Lyrimo version (e.g. 7 or 8)");
  return [cmd, options]() -> int {
    if (!*cmd) return -1;
    return RunExport(*options);
  };
}

}  // namespace lx::cli
