// lyprofile: the profile store and archives of the host from the command line.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "ExportCommand.h"
#include "ImportCommand.h"
#include "InspectCommand.h"
#include "ListCommand.h"
#include "Verb.h"
#include "VerifyCommand.h"
#include "platform/Console.h"
#include "profiles/HostFolders.h"

namespace {

// Every verb of the tool; a verb's action returns -1 when it was not the one chosen.
// clang-format off
constexpr lx::cli::AddVerb kVerbs[] = {
    lx::cli::AddListCommand,
    lx::cli::AddExportCommand,
    lx::cli::AddImportCommand,
    lx::cli::AddInspectCommand,
    lx::cli::AddVerifyCommand,
};
// clang-format on

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "lyprofile: %s\n", message.c_str());
  return status;
}

// Folds an error text into the single line Fail prints. Each CR or LF becomes its own space and
// trailing spaces are dropped, so "a\r\nb\r\n" ends as "a", two spaces, "b".
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Moves Lyrimo profiles between computers.", "lyprofile");
  app.require_subcommand(1);
  // Must precede the adding of verbs: a CLI11 subcommand copies this setting when it is created.
  // It lets the two folder options stand after the verb as well as before it.
  app.fallthrough();
  std::string programData;
  std::string publicDocuments;
  app.add_option("--programdata", programData,
                 "Use this folder as the shared application data folder (e.g. of an old disk)");
  app.add_option("--public-documents", publicDocuments,
                 "Use this folder as the public documents folder");

  std::vector<lx::cli::VerbAction> actions;
  // The order of kVerbs is also the order in which the actions are asked below.
  for (lx::cli::AddVerb add : kVerbs) actions.push_back(add(app));

  lx::platform::PrepareConsoleOutput();
  std::vector<std::string> args = lx::platform::CommandLineArguments(argc, argv);
  try {
    // CLI11 takes the arguments last first, without the program name.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // "lyprofile verify a.zip" reversed is a.zip, verify, lyprofile, so the program name is the
    // last element.
    if (!reversed.empty()) reversed.pop_back();
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help by throwing too, with the success code; app.exit then prints the help
    // and returns 0.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    return Fail(lx::cli::kExitUsage, OneLine(e.what()));
  }

  try {
    // Comes after parsing, which fills both strings, and before any action runs. An option not
    // given leaves its string empty.
    lx::SetHostFolderOverrides(programData, publicDocuments);
    for (const auto& action : actions) {
      int status = action();
      // Zero is a success, so any non-negative status ends the search; -1 passes on to the next
      // verb.
      if (status >= 0) return status;
    }
    return Fail(lx::cli::kExitUsage, "no verb given");
  } catch (const std::exception& e) {
    return Fail(lx::cli::kExitFailure, OneLine(e.what()));
  } catch (...) {
    return Fail(lx::cli::kExitFailure, "unexpected failure");
  }
}
