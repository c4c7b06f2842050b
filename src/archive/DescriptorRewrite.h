#pragma once

#include <string>

namespace lx {

// Writes the descriptor `Source` to `Dest` (replacing a file there) with its data folder set to
// `DataFolder` (given a trailing delimiter). The line changed is the one the descriptor reader
// takes: the first key AppInstDataDir, in any case, of the first section "Profile"; the text up
// to its "=" and the blanks after it stay. Without such a key one is added at the top of that
// section, or a section "Profile" holding it at the end. Every other line stays as it was; lines
// end in CR LF.
//
// The text keeps its encoding: a byte-order mark (UTF-8, UTF-16) is kept with its encoding; a
// file without one stays UTF-8 when its bytes are valid UTF-8 (plain ASCII included) and is
// otherwise read and written in the system's ANSI code page. lx::Error when a file cannot be
// read or written.
void RewriteAppInstDataDir(const std::string& Source, const std::string& Dest,
                           const std::string& DataFolder);

}  // namespace lx
