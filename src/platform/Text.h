#pragma once

#include <string>
#include <string_view>

namespace lx::platform {

// Bytes in the system's ANSI code page (Windows-1252 on POSIX) as UTF-8, and back. Characters
// the code page cannot hold become "?".
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

// The decimal separator of the user's regional settings, as UTF-8 (usually "." or ",").
std::string UserDecimalSeparator();

}  // namespace lx::platform
