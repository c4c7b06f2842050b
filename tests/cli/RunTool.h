#pragma once

#include <string>
#include <vector>

#include "ExportTestSupport.h"
#include "TempFolder.h"
#include "TempRedirect.h"
#include "platform/Process.h"

#ifndef _WIN32
#include <sys/types.h>
#endif

namespace lx::test {

// Runs the built lyprofile with `args` to its end.
platform::ProcessResult RunTool(const std::vector<std::string>& args);

// The options that point lyprofile at the sample host of this build.
std::vector<std::string> SampleHostOptions();

// `text` split into lines (without their line ends).
std::vector<std::string> Lines(const std::string& text);

// Output without the carriage returns a Windows console adds before "\n".
std::string Plain(std::string text);

// A test folder whose "temp/" is the system's temporary folder while alive, so that a test can
// see what the tool leaves there.
struct PrivateTemp {
  TempFolder root;
  std::string temp = root / "temp/";
  TempRedirect overrideTemp{(MakeFolder(temp), temp)};
};

// The host's mutex names as this test alone sees them (on POSIX they live in the runtime
// folder), so that tests running side by side do not see each other's "running host".
class PrivateMutexNames {
 public:
  PrivateMutexNames();
  ~PrivateMutexNames();
  PrivateMutexNames(const PrivateMutexNames&) = delete;
  PrivateMutexNames& operator=(const PrivateMutexNames&) = delete;

 private:
  TempFolder folder_;
  std::string saved_;
};

// What a test that runs the tool against a host of its own needs: private mutex names and a
// private temporary folder. The names come first, so that their folder is not made inside the
// temporary folder the test expects the tool to leave empty.
struct ToolSandbox : PrivateMutexNames, PrivateTemp {};

#ifndef _WIN32
// Starts lyprofile with `args` without waiting for it; the result of posix_spawn.
int SpawnTool(const std::vector<std::string>& args, pid_t& pid);
#endif

}  // namespace lx::test
