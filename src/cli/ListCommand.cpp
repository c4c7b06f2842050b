/*
 * Lists profiles as tab-separated text or as a JSON array. RunList gets them from the installed
 * versions or, with --scan, from a folder tree, measures them when sizes are asked for, and
 * formats the whole output in memory before writing it. AsText and AsJson only read sizes already
 * stored in the profiles, so measuring has to come first.
 */
#include "ListCommand.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/Error.h"
#include "profiles/ByteSize.h"
#include "profiles/ProfilesMgr.h"
#include "transfer/TransferSizes.h"

namespace lx::cli {

namespace {

struct ListOptions {
  bool sizes = false;
  bool json = false;
  std::string scan;
  int depth = -1;
};

std::string AsText(const TlxProfileList& profiles, bool sizes) {
  std::string text;
  for (const auto& p : profiles) {
    text += p->LYVersionPretty() + "\t" + p->ProfileName() + "\t" + p->AppInstDataDir();
    // The sizes go at the end, so the first three columns keep their place with or without
    // --sizes.
    if (sizes) {
      text += "\t" + FormatByteSize(p->TotalSizeBytes()) + "\t" +
              FormatByteSize(p->ResourcesSizeBytes());
    }
    text += "\n";
  }
  return text;
}

std::string AsJson(const TlxProfileList& profiles, bool sizes) {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  writer.SetIndent(' ', 2);
  writer.StartArray();
  for (const auto& p : profiles) {
    writer.StartObject();
    writer.Key("versionIndex");
    writer.Int(p->LYVersionIndex());
    writer.Key("version");
    writer.String(p->LYVersionPretty());
    writer.Key("name");
    writer.String(p->ProfileName());
    writer.Key("descriptor");
    writer.String(p->LYPPath());
    writer.Key("dataFolder");
    writer.String(p->AppInstDataDir());
    // Without --sizes the two keys are left out altogether, so a reader can tell an unmeasured
    // profile from an empty one.
    if (sizes) {
      writer.Key("totalBytes");
      writer.Int64(p->TotalSizeBytes());
      writer.Key("mediaBytes");
      writer.Int64(p->ResourcesSizeBytes());
    }
    writer.EndObject();
  }
  writer.EndArray();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

int RunList(const ListOptions& options) {
  TlxProfileList profiles = options.scan.empty()
                                ? TlxProfilesMgr::GetProfilesList()
                                : TlxProfilesMgr::GetProfilesList(options.scan, options.depth);
  if (options.sizes) {
    for (auto& p : profiles) MeasureProfile(*p);
  }
  std::string out =
      options.json ? AsJson(profiles, options.sizes) : AsText(profiles, options.sizes);
  // stdout may be buffered, so a full disk may show only at the flush; checking both calls keeps
  // kExitOk from being returned for a list that was cut short.
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    throw Error("Cannot write the list.");
  }
  return kExitOk;
}

}  // namespace

VerbAction AddListCommand(CLI::App& app) {
  auto options = std::make_shared<ListOptions>();
  CLI::App* list = app.add_subcommand("list", "List the profiles of the installed host versions");
  list->add_flag("--sizes", options->sizes, "Measure each profile: total and media size");
  list->add_flag("--json", options->json, "Print a JSON array (sizes in bytes)");
  CLI::Option* scan =
      list->add_option("--scan", options->scan, "Look for descriptors in this folder tree instead");
  // The default of -1 stays when the option is absent and stands for all levels; needs(scan) makes
  // the parser reject --depth on its own, where RunList would ignore it.
  list->add_option("--depth", options->depth,
                   "Folder levels below --scan to look into (default: all)")
      ->needs(scan);
  return [list, options]() -> int {
    if (!*list) return -1;
    return RunList(*options);
  };
}

}  // namespace lx::cli
