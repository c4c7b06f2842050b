/*
 * Handles console interrupts, UTF-8 arguments and output, and the check for a terminal on stderr.
 */
#include "platform/Console.h"

#include <windows.h>
// shellapi.h builds on the types of windows.h.
#include <shellapi.h>

#include "Utf16.h"

namespace lx::platform {

namespace {
std::atomic<bool>* g_interruptFlag = nullptr;

// Windows calls this on a separate thread, hence the atomic flag. TRUE keeps the default handler
// from ending the process.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && g_interruptFlag) {
    g_interruptFlag->store(true);
    return TRUE;
  }
  return FALSE;
}
}  // namespace

// `flag` must outlive the handler, which keeps a pointer to it.
void CancelOnInterrupt(std::atomic<bool>& flag) {
  g_interruptFlag = &flag;
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(win32::Narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

void PrepareConsoleOutput() {
  ::SetConsoleOutputCP(CP_UTF8);
}

bool StderrIsTerminal() {
  DWORD mode = 0;
  // GetConsoleMode fails for a file or pipe, which reveals redirection.
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != FALSE;
}

}  // namespace lx::platform
