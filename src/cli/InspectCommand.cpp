/*
 * Prints the manifest of an archive, either as one text line for each profile or as a JSON
 * document. RunInspect reads the archive once and uses the manifest only after Readable() has
 * passed. A readable archive without profiles is still printed, but ends with kExitFailure.
 */
#include "InspectCommand.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "Output.h"
#include "archive/ProfileManifestDate.h"
#include "platform/Error.h"
#include "profiles/VersionTable.h"
#include "transfer/ImportArchiveRead.h"
#include "transfer/RowTexts.h"

namespace lx::cli {

namespace {

struct InspectOptions {
  std::string archive;
  bool json = false;
};

std::string AsJson(const TlxProfileManifest& manifest) {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  writer.SetIndent(' ', 2);
  writer.StartObject();
  writer.Key("version");
  writer.String(manifest.Version);
  writer.Key("createdDate");
  writer.String(FormatManifestDate(manifest.CreatedDate));
  writer.Key("sourcePlatform");
  writer.String(manifest.SourcePlatform);
  writer.Key("profiles");
  writer.StartArray();
  for (std::size_t i = 0; i < manifest.Profiles.size(); ++i) {
    const TlxProfileManifestEntry& entry = manifest.Profiles[i];
    writer.StartObject();
    writer.Key("index");
    // The same position, counted from 0, that the import verb takes with --index.
    writer.Uint64(i);
    writer.Key("profileName");
    writer.String(entry.ProfileName);
    writer.Key("lyVersionIndex");
    writer.Int(entry.LYVersionIndex);
    writer.Key("lyVersionPretty");
    writer.String(VersionPrettyName(entry.LYVersionIndex));
    writer.Key("hasResources");
    writer.Bool(entry.HasResources);
    writer.Key("dataSizeBytes");
    writer.Int64(entry.DataSizeBytes);
    writer.Key("text");
    // The line that the plain output prints for this profile, so both forms agree.
    writer.String(ImportRowText(entry));
    writer.EndObject();
  }
  writer.EndArray();
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

int RunInspect(const InspectOptions& options) {
  const TlxImportArchive archive = ReadImportArchive(options.archive);
  // Must come before either branch below, as both dereference Manifest.
  if (!archive.Readable()) throw Error(archive.Problem);
  if (options.json) {
    WriteOut(AsJson(*archive.Manifest));
  } else {
    std::string text;
    for (const auto& entry : archive.Manifest->Profiles) text += ImportRowText(entry) + "\n";
    WriteOut(text);
  }
  // Comes after the output, so a caller reading JSON still gets a complete document, with the
  // problem reported separately through WriteErr.
  if (!archive.HasProfiles()) {
    WriteErr(archive.Problem + "\n");
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

VerbAction AddInspectCommand(CLI::App& app) {
  // Held by shared_ptr since CLI11 fills it by reference once this function has returned.
  auto options = std::make_shared<InspectOptions>();
  CLI::App* cmd = app.add_subcommand("inspect", "List the profiles a .lyprofile archive holds");
  cmd->add_option("archive", options->archive, "The archive")->required();
  cmd->add_flag("--json", options->json, "Print the manifest as JSON, sizes in bytes");
  return [cmd, options]() -> int {
    if (!*cmd) return -1;
    return RunInspect(*options);
  };
}

}  // namespace lx::cli
