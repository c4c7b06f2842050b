#include "platform/Console.h"

#include <windows.h>

namespace lx::platform {

namespace {
std::atomic<bool>* g_interruptFlag = nullptr;

BOOL WINAPI OnConsoleControl(DWORD event) {
  if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && g_interruptFlag) {
    g_interruptFlag->store(true);
    return TRUE;
  }
  return FALSE;
}
}  // namespace

void CancelOnInterrupt(std::atomic<bool>& flag) {
  g_interruptFlag = &flag;
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool StderrIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != FALSE;
}

}  // namespace lx::platform
