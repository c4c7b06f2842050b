#pragma once

#include <string>

// Taking paths and archive member names apart. File-system paths split at this system's
// delimiters (IsPathDelim); member names split only at "/", whatever the system, because a
// backslash inside a member name is part of a name, not a folder boundary.
namespace lx::platform {

// What follows the last delimiter; the whole path when it has none.
std::string LastPart(const std::string& path);

// The path up to and including its last delimiter; "" when it has none.
std::string ParentFolder(const std::string& path);

// As ParentFolder, but on Windows a drive colon ends the folder too: "C:name" -> "C:".
std::string ParentFolderOrDrive(const std::string& path);

// The extension of the last part: from its last "." to the end ("a.b.lyp" -> ".lyp",
// "a." -> "."), "" when the last part holds no ".". A leading dot starts an extension like any
// other, so ".lyp" is an extension with an empty name before it.
std::string ExtensionOf(const std::string& path);

// The path without the extension ExtensionOf finds.
std::string WithoutExtension(const std::string& path);

// What follows the last "/" of an archive member name; the whole name when it has none.
std::string LastMemberPart(const std::string& memberName);

}  // namespace lx::platform
