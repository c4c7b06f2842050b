/*
 * Runs the export verb: command-line options become a TlxExportRequest that is checked and handed
 * to the export engine. AddExportCommand only registers the options and returns an action; parsing
 * fills them later, and the action then calls RunExport. The order there is host check, profile
 * list, choice, measuring, request check, run. A failed check ends it with kExitFailure and a
 * contradictory selection with kExitUsage, while an unknown version or profile name is thrown as
 * an Error.
 */
#include "ExportCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Output.h"
#include "RunWithProgress.h"
#include "platform/Error.h"
#include "profiles/ProfilesMgr.h"
#include "profiles/VersionTable.h"
#include "transfer/ExportChecks.h"
#include "transfer/ExportRun.h"
#include "transfer/TransferSizes.h"

namespace lx::cli {

namespace {

struct ExportOptions {
  std::string out;
  bool noMedia = false;
  bool all = false;
  std::vector<std::string> names;
  std::string from;
  bool noVerify = false;
};

// The version index `text` names: "7", "Lyrimo 7", "2007", "2007-2009", "0" ... "3" are not
// taken as indices but as the version's own number, as users call them.
int VersionFromText(const std::string& text) {
  for (int index = 0; index < kVersionCount; ++index) {
    const std::string pretty = VersionPrettyName(index);  // "Lyrimo 7"
    const std::string number = pretty.substr(pretty.find(' ') + 1);
    // For a pretty name such as "Lyrimo 2007-2009", number is "2007-2009" and the part before the
    // dash is "2007"; all three are accepted. Without a dash, find gives npos and substr keeps the
    // whole number.
    if (text == pretty || text == number || text == number.substr(0, number.find('-'))) {
      return index;
    }
  }
  throw Error("Unknown Lyrimo version \"" + text + "\" (use 2007, 6, 7 or 8).");
}

int Refuse(const TlxTransferCheck& check) {
  WriteErr(check.Text + "\r\n");
  return kExitFailure;
}

// Returns pointers into profiles, in list order for --all and otherwise in the order named. Every
// profile of a given name that passes the --from filter is taken, so one name can bring in
// several.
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
        // A profile named twice goes into the archive once.
        if (std::find(chosen.begin(), chosen.end(), p.get()) == chosen.end()) {
          chosen.push_back(p.get());
        }
        found = true;
      }
    }
    if (!found) throw Error("No profile named \"" + name + "\" was found.");
  }
  return chosen;
}

int RunExport(const ExportOptions& options) {
  // True when both or neither were given; with --all and no names it compares true with false and
  // goes on.
  if (options.all == !options.names.empty()) {
    WriteErr("lyprofile: name the profiles to export, or give --all (not both)\n");
    return kExitUsage;
  }
  if (options.out.empty()) {
    WriteErr("lyprofile: --out needs the name of the archive to write\n");
    return kExitUsage;
  }
  const TlxTransferEnvironment env = TlxTransferEnvironment::System();
  TlxTransferCheck check = CheckExportHost(env);
  if (!check.Passed()) return Refuse(check);

  TlxProfileList profiles = TlxProfilesMgr::GetProfilesList();
  TlxExportRequest request;
  request.ArchivePath = options.out;
  request.Profiles = Choose(profiles, options);
  request.IncludeResources = !options.noMedia;
  request.Verify = !options.noVerify;
  // request.Profiles holds const pointers, so measuring goes through the list that owns the
  // profiles. It comes before CheckExportRequest, so that the check sees the measured sizes.
  for (const auto& p : profiles) {
    if (std::find(request.Profiles.begin(), request.Profiles.end(), p.get()) !=
        request.Profiles.end()) {
      MeasureProfile(*p);
    }
  }
  check = CheckExportRequest(request, env);
  if (!check.Passed()) return Refuse(check);

  const TlxRunOutcome outcome = RunWithProgress(
      [&request](const TlxArchiveProgress& progress, const std::atomic<bool>& cancel) {
        return lx::RunExport(request, progress, cancel);
      });
  return EndRun(outcome);
}

}  // namespace

VerbAction AddExportCommand(CLI::App& app) {
  // Parsing writes into these options after this function has returned, so the action shares
  // ownership of them and must be kept until parsing is over.
  auto options = std::make_shared<ExportOptions>();
  CLI::App* cmd = app.add_subcommand("export", "Write profiles into a .lyprofile archive");
  cmd->add_option("--out", options->out, "The archive to write (replaced when it exists)")
      ->required();
  cmd->add_flag("--no-media", options->noMedia, "Leave the media folders (Resources) out");
  CLI::Option* all = cmd->add_flag("--all", options->all, "Export every profile");
  cmd->add_option("names", options->names, "The profiles to export, by name")->excludes(all);
  cmd->add_option("--from", options->from, "Only profiles of this Lyrimo version (e.g. 7 or 8)");
  cmd->add_flag("--no-verify", options->noVerify,
                "Do not read the archive back from the destination to prove it");
  return [cmd, options]() -> int {
    // -1 means that this verb was not the one given on the command line.
    if (!*cmd) return -1;
    return RunExport(*options);
  };
}

}  // namespace lx::cli
