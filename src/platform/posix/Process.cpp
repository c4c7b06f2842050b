/*
 * Runs other programs through posix_spawn and collects their exit codes. RunProcess blocks until
 * the program ends and returns its output, which passes through two temporary files; ChildProcess
 * discards the output and lets the caller poll with Wait. Both start the child with Spawn and
 * translate its wait status with ExitCodeOf. A child can be reaped only once, so ChildProcess
 * records that and keeps the exit code for later calls.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

extern char** environ;

namespace lx::platform {

namespace {

pid_t Spawn(const std::vector<std::string>& args, const std::string& outPath,
            const std::string& errPath) {
  std::vector<char*> argv;
  // The pointers borrow the strings of `args`, which must stay unchanged until posix_spawn
  // returns.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so args[0] must be a path; it returns its error number
  // rather than setting errno.
  int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw Error("Cannot start \"" + args[0] + "\". " + std::strerror(error));
  return pid;
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell convention: a child ended by SIGKILL (9) yields 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& args) {
  if (args.empty()) throw Error("No program to start.");
  std::string base = TempFolder() + "lxproc_" + std::to_string(::getpid()) + "_" +
                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  std::string outPath = base + ".out", errPath = base + ".err";
  pid_t pid = Spawn(args, outPath, errPath);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ProcessResult result;
  result.exitCode = ExitCodeOf(status);
  result.out = ReadWholeFile(outPath);
  result.err = ReadWholeFile(errPath);
  RemoveFile(outPath);
  RemoveFile(errPath);
  return result;
}

struct ChildProcess::Impl {
  pid_t pid = -1;
  bool reaped = false;
  int exitCode = -1;
};

ChildProcess::ChildProcess(const std::vector<std::string>& args) : impl_(std::make_unique<Impl>()) {
  if (args.empty()) throw Error("No program to start.");
  impl_->pid = Spawn(args, "/dev/null", "/dev/null");
}

ChildProcess::~ChildProcess() {
  // Kills before waiting, so a running child neither outlives this object nor stays a zombie.
  if (!impl_->reaped) {
    Terminate();
    Wait(10000);
  }
}

bool ChildProcess::Wait(std::uint32_t milliseconds, int* exitCode) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!impl_->reaped) {
    int status = 0;
    pid_t done = ::waitpid(impl_->pid, &status, WNOHANG);
    if (done == impl_->pid) {
      impl_->reaped = true;
      impl_->exitCode = ExitCodeOf(status);
      break;
    }
    if (done < 0 && errno != EINTR) return false;
    // Checked after waitpid, so a timeout of 0 still polls once.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (exitCode) *exitCode = impl_->exitCode;
  return true;
}

void ChildProcess::Terminate() {
  // Once the child is reaped, its pid may belong to another process, which must not get the
  // signal.
  if (!impl_->reaped) ::kill(impl_->pid, SIGKILL);
}

}  // namespace lx::platform
