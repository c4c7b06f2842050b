/*
 * Turns Win32 error codes into readable text and exceptions. Fail puts the action, the path and
 * SystemMessage's text together and throws.
 */
#include "SystemError.h"

#include "Utf16.h"
#include "platform/Error.h"

namespace lx::platform::win32 {

std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence the
  // cast and the LocalFree. IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments
  // are passed.
  DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message;
  if (length != 0 && text != nullptr) message.assign(text, length);
  if (text != nullptr) ::LocalFree(text);
  while (!message.empty() &&
         (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
    message.pop_back();
  }
  if (message.empty()) return "System error " + std::to_string(error) + ".";
  return Narrow(message);
}

void Fail(const char* what, const std::string& path, DWORD error) {
  throw Error(std::string(what) + " \"" + path + "\". " + SystemMessage(error));
}

}  // namespace lx::platform::win32
