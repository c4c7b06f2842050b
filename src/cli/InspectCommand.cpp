#include "InspectCommand.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "Output.h"
#include "archive/ManifestDate.h"
#include "archive/ProfileArchiver.h"
#include "platform/Error.h"
#include "profiles/ByteSize.h"
#include "profiles/VersionTable.h"

namespace lx::cli {

namespace {

struct InspectOptions {
  std::string archive;
  bool json = false;
};

// The import list's row text.
std::string RowText(const TlxProfileManifestEntry& entry) {
  std::string text = "(" + VersionPrettyName(entry.LYVersionIndex) + ") " + entry.ProfileName;
  if (entry.DataSizeBytes > 0) text += " \u2014 " + FormatByteSize(entry.DataSizeBytes);
  return text;
}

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
    writer.String(RowText(entry));
    writer.EndObject();
  }
  writer.EndArray();
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

int RunInspect(const InspectOptions& options) {
  std::unique_ptr<TlxProfileManifest> manifest;
  try {
    manifest = TlxProfileArchiver::ReadArchiveManifest(options.archive);
  } catch (const Error& e) {
    throw Error(std::string("Could not read archive: ") + e.what());
  }
  if (options.json) {
    WriteOut(AsJson(*manifest));
  } else {
    std::string text;
    for (const auto& entry : manifest->Profiles) text += RowText(entry) + "\n";
    WriteOut(text);
  }
  if (manifest->Profiles.empty()) {
    WriteErr(
        "No profiles found in the selected archive. The file may be corrupt or "
        "unreadable.\n");
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

VerbAction AddInspectCommand(CLI::App& app) {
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
