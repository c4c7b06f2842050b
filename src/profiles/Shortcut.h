#pragma once

#include <string>
#include <string_view>

namespace lx {

// The target of a Windows shortcut file (".lnk", any case). A path that is not a shortcut, or
// does not exist, comes back unchanged; a shortcut that yields no target gives "". The system's
// shell is asked first (with `resolve`, it may search for a moved target and update the file);
// where that fails the file's own local base path is read. A shortcut file that exists but cannot
// be opened or read raises the system's error (platform::FileError): taken for one without a
// target, what it leads to would be left out of an archive without a word. Nothing else raises.
std::string ResolveShortcut(const std::string& path, bool resolve);

// The local base path recorded in the bytes of a shell link file, as UTF-8: the UTF-16 copy
// where the link information has one, otherwise the ANSI one read in the system's code page.
// "" when the data is no shell link, records no local path (a shortcut to a network share) or
// is damaged.
std::string ShortcutLocalBasePath(std::string_view data);

}  // namespace lx
