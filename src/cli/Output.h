#pragma once

#include <string>

namespace lx::cli {

// Writes `text` to standard output or standard error, the "\r\n" line breaks of the system's
// message texts turned into the console's "\n". lx::Error when the stream refuses.
void WriteOut(const std::string& text);
void WriteErr(const std::string& text);

}  // namespace lx::cli
