#include "ImportCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Output.h"
#include "ProgressBar.h"
#include "transfer/ImportChecks.h"
#include "archive/ProfileArchiver.h"
#include "platform/Console.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/HostFolders.h"
#include "profiles/HostRunning.h"
#include "profiles/ProfilesMgr.h"
#include "profiles/VersionTable.h"

namespace lx::cli {

namespace {

struct ImportOptions {
  std::string archive;
  std::string target;
  bool all = false;
  std::vector<std::int32_t> indices;
  std::vector<std::string> names;
};

// Set by Ctrl-C; lives as long as the program, as the interrupt handler needs.
std::atomic<bool> g_cancel{false};

// Imports go only into the versions the window offers: Lyrimo 7 and Lyrimo 8.
constexpr int kFirstTargetVersion = 2;

// The version index `text` names ("7", "8", "Lyrimo 7", "Lyrimo 8"); -1 for any other text.
int TargetFromText(const std::string& text) {
  for (int index = kFirstTargetVersion; index < kVersionCount; ++index) {
    const std::string pretty = VersionPrettyName(index);
    if (text == pretty || text == pretty.substr(pretty.find(' ') + 1)) return index;
  }
  return -1;
}

std::vector<std::int32_t> Choose(const TlxProfileManifest& manifest, const ImportOptions& options) {
  const auto count = static_cast<std::int32_t>(manifest.Profiles.size());
  std::vector<std::int32_t> chosen;
  if (options.all) {
    for (std::int32_t i = 0; i < count; ++i) chosen.push_back(i);
    return chosen;
  }
  for (std::int32_t index : options.indices) {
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
  const int selections =
      (options.all ? 1 : 0) + (options.indices.empty() ? 0 : 1) + (options.names.empty() ? 0 : 1);
  if (selections != 1) {
    WriteErr("lyprofile: name the profiles to import, give --index, or give --all (one of them)\n");
    return kExitUsage;
  }
  if (IsHostRunning()) {
    return Refuse(
        "Lyrimo is currently running.\r\n\r\nPlease close Lyrimo before importing profiles.");
  }
  if (options.archive.empty() || !platform::FileExists(options.archive)) {
    return Refuse("Please select a valid .lyprofile file.");
  }
  std::vector<int> installed;
  for (int version : TlxProfilesMgr::GetInstalledVersions()) {
    if (version >= kFirstTargetVersion) installed.push_back(version);
  }
  if (installed.empty()) return Refuse("No Lyrimo installation found.");
  int target = installed.back();
  if (!options.target.empty()) {
    target = TargetFromText(options.target);
    if (target < 0) {
      WriteErr("lyprofile: unknown target version \"" + options.target + "\" (use 7 or 8)\n");
      return kExitUsage;
    }
    if (std::find(installed.begin(), installed.end(), target) == installed.end()) {
      return Refuse(VersionPrettyName(target) + " is not installed.");
    }
  }

  std::unique_ptr<TlxProfileManifest> manifest;
  try {
    manifest = TlxProfileArchiver::ReadArchiveManifest(options.archive);
  } catch (const Error& e) {
    return Refuse(std::string("Could not read archive: ") + e.what());
  }
  if (manifest->Profiles.empty()) {
    return Refuse(
        "No profiles found in the selected archive. The file may be corrupt or unreadable.");
  }
  const std::vector<std::int32_t> chosen = Choose(*manifest, options);
  if (chosen.empty()) return Refuse("No profiles selected for import.");

  std::int64_t required = 0;
  for (std::int32_t index : chosen) required += manifest->Profiles[index].DataSizeBytes;
  const std::string problems =
      ImportSpaceProblems(required, platform::TempFolder(), CommonDocumentsPath());
  if (!problems.empty()) return Refuse(problems);

  platform::CancelOnInterrupt(g_cancel);
  ProgressBar bar;
  std::string warning;
  std::vector<TlxImportedProfile> imported;
  try {
    TlxProfileArchiver::ExtractArchive(
        options.archive, chosen, target,
        [&bar](const std::string& status, std::int32_t percent) { bar.Update(status, percent); },
        g_cancel, warning, &imported);
  } catch (const Error& e) {
    bar.Finish();
    if (g_cancel.load()) {
      WriteErr("Import cancelled.\n");
      return kExitInterrupted;
    }
    throw Error(std::string("Import failed: ") + e.what());
  }
  bar.Finish();
  if (g_cancel.load()) {
    WriteErr("Import cancelled.\n");
    return kExitInterrupted;
  }
  if (warning.empty()) {
    WriteOut("Profiles imported successfully.\r\n");
  } else {
    WriteErr("Profiles imported with a warning:\r\n" + warning + "\r\n");
  }
  std::string text;
  for (const TlxImportedProfile& profile : imported) {
    text += profile.ProfileName + "\r\n  data folder: " + profile.DataFolder + "\r\n";
    text += "  descriptor:  " +
            (profile.DescriptorPath.empty() ? std::string("(none)") : profile.DescriptorPath) +
            "\r\n";
  }
  WriteOut(text);
  return kExitOk;
}

}  // namespace

VerbAction AddImportCommand(CLI::App& app) {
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
  return [cmd, options]() -> int {
    if (!*cmd) return -1;
    return RunImport(*options);
  };
}

}  // namespace lx::cli
