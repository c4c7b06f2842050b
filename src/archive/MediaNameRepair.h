#pragma once

#include <map>
#include <string>

namespace lx {

// Member names as stored in an archive ("/" between folders) mapped to the names they were
// written under; only members whose name changed are in it.
using TlxRenameMap = std::map<std::string, std::string>;

// `entryName` with every "/"-separated part made one Windows can hold: each character Windows
// forbids in file names (code points 0 to 31 and " * / : < > ? \ |) becomes "-"; a part that is a
// reserved device name (CON, PRN, AUX, NUL, COM0-9, LPT0-9 and COM or LPT with ¹ ² ³, in any case,
// alone or before an extension, with trailing blanks or not) gets "_" after the device name
// ("CON.txt" -> "CON_.txt"); a part ending in a dot or blank gets that last character turned into
// "-". Empty parts (a folder member's trailing "/"),
// "." and ".." stay as they are.
std::string RepairEntryName(const std::string& entryName);

// True for a file member that would land as a Windows shortcut: give it the repaired name, whose
// last part then ends in ".lnk" in any case. A genuine export never writes one (it follows or
// skips every shortcut), so the import does not unpack them.
bool IsShortcutEntry(const std::string& entryName);

}  // namespace lx
