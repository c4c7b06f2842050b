/*
 * Starts the built command-line tool for tests and prepares its arguments, environment and output.
 * RunTool returns the result of a finished run, while SpawnTool leaves the process running for a
 * caller that signals it and waits for it. SpawnTool hands on environ, so the folder set by
 * PrivateMutexNames reaches the tool if that object is alive at the start.
 */
#include "RunTool.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Paths.h"

#ifndef _WIN32
#include <spawn.h>

extern char** environ;
#endif

namespace lx::test {

namespace {

// The build knows the tool by its path on the build machine; under Wine the Linux root is Z:.
std::string ToolPath() {
  std::string path = LX_LYPROFILE_EXE;
  if (platform::kPathDelim == '\\' && !path.empty() && path.front() == '/') {
    path = "Z:" + path;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
  }
  return path;
}

}  // namespace

platform::ProcessResult RunTool(const std::vector<std::string>& args) {
  std::vector<std::string> command{ToolPath()};
  command.insert(command.end(), args.begin(), args.end());
  return platform::RunProcess(command);
}

std::vector<std::string> SampleHostOptions() {
  std::string host = SampleHostDir() + platform::kPathDelim;
  return {"--programdata", host + "ProgramData", "--public-documents", host + "Public Documents"};
}

// A line feed at the very end opens no further line: "a\r\n\nb\n" gives a, an empty line and b.
// Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string Plain(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

PrivateMutexNames::PrivateMutexNames() {
#ifndef _WIN32
  if (const char* old = std::getenv("XDG_RUNTIME_DIR")) saved_ = old;
  ::setenv("XDG_RUNTIME_DIR", folder_.Path().c_str(), 1);
#endif
}

PrivateMutexNames::~PrivateMutexNames() {
#ifndef _WIN32
  // The constructor leaves saved_ empty when the variable was not set, so empty means removing it
  // again.
  if (saved_.empty()) {
    ::unsetenv("XDG_RUNTIME_DIR");
  } else {
    ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
  }
#endif
}

#ifndef _WIN32
int SpawnTool(const std::vector<std::string>& args, pid_t& pid) {
  std::vector<std::string> command{ToolPath()};
  command.insert(command.end(), args.begin(), args.end());
  // argv points into the strings of command, which must stay unchanged until posix_spawn returns;
  // the null marks the end. The pid can be used only if the result is 0.
  std::vector<char*> argv;
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
}
#endif

}  // namespace lx::test
