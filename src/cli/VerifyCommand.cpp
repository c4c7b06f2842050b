#include "VerifyCommand.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "Output.h"
#include "zip/ZipReader.h"
#include "platform/Error.h"

namespace lx::cli {

namespace {

int RunVerify(const std::string& archive) {
  std::unique_ptr<TlxZipReader> reader;
  try {
    reader = std::make_unique<TlxZipReader>(archive);
  } catch (const Error& e) {
    throw Error(std::string("Could not read archive: ") + e.what());
  }
  std::size_t bad = 0;
  for (std::size_t i = 0; i < reader->Count(); ++i) {
    try {
      // The reader compares each member's CRC-32 with the directory's as it inflates.
      reader->Extract(i, [](const void*, std::size_t) {});
    } catch (const Error& e) {
      ++bad;
      WriteErr(reader->Entry(i).name + ": " + e.what() + "\n");
    }
  }
  if (bad > 0) {
    WriteErr(std::to_string(bad) + " of " + std::to_string(reader->Count()) +
             " members are damaged.\n");
    return kExitFailure;
  }
  WriteOut(std::to_string(reader->Count()) + " members, all intact.\n");
  return kExitOk;
}

}  // namespace

VerbAction AddVerifyCommand(CLI::App& app) {
  auto archive = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand("verify", "Check every member of an archive against its CRC");
  cmd->add_option("archive", *archive, "The archive")->required();
  return [cmd, archive]() -> int {
    if (!*cmd) return -1;
    return RunVerify(*archive);
  };
}

}  // namespace lx::cli
