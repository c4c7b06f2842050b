#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lx::platform {

struct ProcessResult {
  int exitCode = -1;
  std::string out;  // what the program wrote to its standard output
  std::string err;  // and to its standard error
};

// Runs a program (args[0] is its path) to its end with its output captured; lx::Error when it
// cannot be started.
ProcessResult RunProcess(const std::vector<std::string>& args);

// A program running beside this one, its output discarded. Ended by Terminate or by destruction.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& args);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits up to `milliseconds` for the program to end; true when it has, with its exit code.
  bool Wait(std::uint32_t milliseconds, int* exitCode = nullptr);
  // Ends the program at once, as a crash would.
  void Terminate();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lx::platform
