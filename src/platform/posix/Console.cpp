/*
 * Turns SIGINT and SIGTERM into a flag the program can poll, and supplies the arguments and the
 * terminal check.
 */
#include "platform/Console.h"

#include <signal.h>
#include <unistd.h>

namespace lx::platform {

namespace {
std::atomic<bool>* g_interruptFlag = nullptr;

extern "C" void OnInterrupt(int) {
  if (g_interruptFlag) g_interruptFlag->store(true);
}
}  // namespace

void CancelOnInterrupt(std::atomic<bool>& flag) {
  // Set before the handlers are installed, so that the first signal finds it. Only the address is
  // kept: the flag must outlive them.
  g_interruptFlag = &flag;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void PrepareConsoleOutput() {}

bool StderrIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace lx::platform
