#pragma once

#include <optional>
#include <string>

// Services of the Windows shell. On POSIX none exists: every function answers "not available".
namespace lx::platform {

// StrCmpLogicalW of the system (negative, 0, positive), or nullopt where there is none.
std::optional<int> SystemCompareLogical(const std::string& a, const std::string& b);

// The target of a shortcut through the shell's link object (IShellLinkW + IPersistFile). With
// `resolve`, a target that does not exist is searched for without any window and the shortcut
// saved back. nullopt when any call does not fully succeed, so the caller can read the file.
std::optional<std::string> ShellShortcutTarget(const std::string& lnkPath, bool resolve);

// Saves a shortcut to `target` through the shell's link object; false where unsupported.
bool ShellCreateShortcut(const std::string& lnkPath, const std::string& target);

}  // namespace lx::platform
