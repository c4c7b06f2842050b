/*
 * Carries out the import verb: it picks a target version and a set of manifest positions, then
 * runs the import engine on them. AddImportCommand binds the options and returns an action that
 * calls RunImport after parsing. RunImport checks the source before it reads the archive, needs
 * the manifest before Choose can turn names and indices into positions, and checks the selection
 * last. Wrong usage returns kExitUsage and a refused check kExitFailure; an index or name the
 * archive lacks is thrown as an Error.
 */
#include "ImportCommand.h"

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
#include "transfer/ImportArchiveRead.h"
#include "transfer/ImportChecks.h"
#include "transfer/ImportRun.h"
#include "transfer/RunSummary.h"
#include "transfer/TargetVersions.h"

namespace lx::cli {

namespace {

struct ImportOptions {
  std::string archive;
  std::string target;
  bool all = false;
  std::vector<std::int32_t> indices;
  std::vector<std::string> names;
  bool noVerify = false;
};

// The version index `text` names ("7", "8", "Lyrimo 7", "Lyrimo 8"); -1 for any other text.
int TargetFromText(const std::string& text) {
  // The search starts at kFirstTargetVersion, so the name of an earlier version also gives -1.
  for (int index = kFirstTargetVersion; index < kVersionCount; ++index) {
    const std::string pretty = VersionPrettyName(index);
    if (text == pretty || text == pretty.substr(pretty.find(' ') + 1)) return index;
  }
  return -1;
}

// Returns positions in manifest.Profiles, counted from 0. A name held by several entries selects
// each of them.
std::vector<std::int32_t> Choose(const TlxProfileManifest& manifest, const ImportOptions& options) {
  const auto count = static_cast<std::int32_t>(manifest.Profiles.size());
  std::vector<std::int32_t> chosen;
  if (options.all) {
    for (std::int32_t i = 0; i < count; ++i) chosen.push_back(i);
    return chosen;
  }
  for (std::int32_t index : options.indices) {
    // With three profiles in the archive, 0 to 2 pass while -1 and 3 are refused.
    if (index < 0 || index >= count) {
      throw Error("The archive has no profile at index " + std::to_string(index) + " (it lists " +
                  std::to_string(count) + ", counted from 0).");
    }
    chosen.push_back(index);
  }
  for (const std::string& name : options.names) {
    bool found = false;
    for (std::int32_t i = 0; i < count; ++i) {
      if (manifest.Profiles[i].ProfileName == name) {
        chosen.push_back(i);
        found = true;
      }
    }
    if (!found) throw Error("The archive holds no profile named \"" + name + "\".");
  }
  return chosen;
}

int Refuse(const std::string& text) {
  WriteErr(text + "\r\n");
  return kExitFailure;
}

int RunImport(const ImportOptions& options) {
  // Counts the ways of selecting that were used: none gives 0, --all with a name gives 2, and both
  // are usage errors. The parser rejects combinations itself but lets a command without any
  // selection through.
  const int selections =
      (options.all ? 1 : 0) + (options.indices.empty() ? 0 : 1) + (options.names.empty() ? 0 : 1);
  if (selections != 1) {
    WriteErr("lyprofile: name the profiles to import, give --index, or give --all (one of them)\n");
    return kExitUsage;
  }
  const TlxTransferEnvironment env = TlxTransferEnvironment::System();
  const TlxTargetVersions targets = TargetVersionsOf(TlxProfilesMgr::GetInstalledVersions());
  TlxImportRequest request;
  request.ArchivePath = options.archive;
  // The default stands while the source is checked; --target replaces it further down, before the
  // selection check sees the request.
  request.TargetVersion = targets.VersionAt(targets.DefaultIndex);
  request.Verify = !options.noVerify;
  TlxTransferCheck check = CheckImportSource(request, env);
  if (!check.Passed()) return Refuse(check.Text);
  if (!options.target.empty()) {
    const int target = TargetFromText(options.target);
    if (target < 0) {
      WriteErr("lyprofile: unknown target version \"" + options.target + "\" (use 7 or 8)\n");
      return kExitUsage;
    }
    // A version can be known to TargetFromText without being installed here; that is a refusal,
    // not a usage error.
    if (std::find(targets.Versions.begin(), targets.Versions.end(), target) ==
        targets.Versions.end()) {
      return Refuse(VersionPrettyName(target) + " is not installed.");
    }
    request.TargetVersion = target;
  }

  const TlxImportArchive archive = ReadImportArchive(options.archive);
  if (!archive.HasProfiles()) return Refuse(archive.Problem);
  // The request only points at the manifest, so archive must stay alive until the run is over.
  request.Manifest = archive.Manifest.get();
  request.SelectedIndices = Choose(*archive.Manifest, options);
  check = CheckImportSelection(request, env);
  if (!check.Passed()) return Refuse(check.Text);

  const TlxRunOutcome outcome = RunWithProgress(
      [&request](const TlxArchiveProgress& progress, const std::atomic<bool>& cancel) {
        return lx::RunImport(request, progress, cancel);
      });
  // Where each installed profile went, for whoever looks after the computer.
  std::string details;
  // The text is built however the run ended, and stays empty when Imported is empty.
  for (const TlxImportedProfile& profile : outcome.Imported) {
    details += InstalledName(profile) + "\r\n  data folder: " + profile.DataFolder + "\r\n";
    details += "  descriptor:  " +
               (profile.DescriptorPath.empty() ? std::string("(none)") : profile.DescriptorPath) +
               "\r\n";
  }
  return EndRun(outcome, details);
}

}  // namespace

VerbAction AddImportCommand(CLI::App& app) {
  // Shared with the action because the bound fields are written during parsing, after this
  // function has returned.
  auto options = std::make_shared<ImportOptions>();
  CLI::App* cmd = app.add_subcommand("import", "Install profiles of a .lyprofile archive");
  cmd->add_option("archive", options->archive, "The archive to import from")->required();
  cmd->add_option("--target", options->target,
                  "The Lyrimo version to import into: 7 or 8 (default: the highest installed)");
  CLI::Option* all = cmd->add_flag("--all", options->all, "Import every profile of the archive");
  CLI::Option* index =
      cmd->add_option("--index", options->indices,
                      "Import the profiles at these positions of the archive's list (from 0)")
          ->excludes(all);
  cmd->add_option("names", options->names, "The profiles to import, by name")
      ->excludes(all)
      ->excludes(index);
  cmd->add_flag("--no-verify", options->noVerify,
                "Do not read the installed files back to check them against the archive");
  return [cmd, options]() -> int {
    if (!*cmd) return -1;
    return RunImport(*options);
  };
}

}  // namespace lx::cli
