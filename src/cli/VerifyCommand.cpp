/*
 * Opens the archive, sorts its members by whether they can be unpacked, and checks the data of the
 * readable ones. Problems go to standard error as they are found, and one bad member does not stop
 * the loop. Three counters then choose the summary and the exit status. The verb's option is bound
 * when it is added, but its value is read only when the action runs.
 */
#include "VerifyCommand.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "Output.h"
#include "platform/Error.h"
#include "zip/ZipMemberCheck.h"
#include "zip/ZipReader.h"

namespace lx::cli {

namespace {

int RunVerify(const std::string& archive) {
  std::unique_ptr<TlxZipReader> reader;
  try {
    reader = std::make_unique<TlxZipReader>(archive);
  } catch (const Error& e) {
    // Puts the context before the reader's own message; main prints the result and exits with
    // status 1.
    throw Error(std::string("Could not read archive: ") + e.what());
  }
  std::size_t bad = 0;
  std::size_t unreadable = 0;
  std::size_t readFailed = 0;
  for (std::size_t i = 0; i < reader->Count(); ++i) {
    const TlxZipEntry& entry = reader->Entry(i);
    // A member this tool cannot unpack says nothing about whether its data survived the journey.
    switch (reader->Readability(i)) {
      case TlxZipReadability::Encrypted:
        ++unreadable;
        WriteErr(entry.name + ": cannot be read: encrypted\n");
        // Inside the switch, continue moves the outer loop to the next member, so CheckMember is
        // never called for one that cannot be unpacked.
        continue;
      case TlxZipReadability::UnsupportedMethod:
        ++unreadable;
        WriteErr(entry.name + ": cannot be read: unsupported compression method " +
                 std::to_string(entry.method) + "\n");
        continue;
      case TlxZipReadability::Readable:
        break;
    }
    const TlxMemberCheck check = CheckMember(*reader, i);
    switch (check.condition) {
      case TlxMemberCondition::Intact:
        break;
      case TlxMemberCondition::Damaged:
        ++bad;
        WriteErr(entry.name + ": " + check.detail + "\n");
        break;
      case TlxMemberCondition::ReadFailed:
        ++readFailed;
        WriteErr(entry.name + ": could not be read: " + check.detail + "\n");
        break;
    }
  }
  const std::string count = std::to_string(reader->Count());
  const std::string ofAll = " of " + count + " members ";
  if (readFailed > 0) {
    // A failed read says nothing about the bytes: the archive may be intact.
    WriteErr(count + " members: " + std::to_string(readFailed) + " could not be read, " +
             std::to_string(bad) + " damaged.\n");
    WriteErr(
        "A member that could not be read may still be intact: check the drive or its "
        "connection and verify again.\n");
  } else if (bad > 0) {
    WriteErr(std::to_string(bad) + ofAll + "are damaged.\n");
  }
  if (unreadable > 0) WriteErr(std::to_string(unreadable) + ofAll + "cannot be read.\n");
  // Any of the three counters is enough to fail. An archive without members leaves them all at
  // zero and passes as "0 members, all intact."
  if (bad > 0 || unreadable > 0 || readFailed > 0) return kExitFailure;
  WriteOut(std::to_string(reader->Count()) + " members, all intact.\n");
  return kExitOk;
}

}  // namespace

VerbAction AddVerifyCommand(CLI::App& app) {
  // CLI11 keeps a reference to this string and fills it during parsing, after this function has
  // returned; the shared pointer in the action keeps it alive.
  auto archive = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand("verify", "Check every member of an archive against its CRC");
  cmd->add_option("archive", *archive, "The archive")->required();
  return [cmd, archive]() -> int {
    // A CLI11 subcommand converts to true once it was parsed from the command line.
    if (!*cmd) return -1;
    return RunVerify(*archive);
  };
}

}  // namespace lx::cli
