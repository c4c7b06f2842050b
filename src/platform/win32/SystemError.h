#pragma once

#include <windows.h>

#include <string>

namespace lx::platform::win32 {

// The system's own text for an error code, without the trailing line break.
std::string SystemMessage(DWORD error);

// Raises lx::Error as `what "path". <system text>`.
[[noreturn]] void Fail(const char* what, const std::string& path, DWORD error);

}  // namespace lx::platform::win32
