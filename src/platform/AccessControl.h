#pragma once

#include <string>

namespace lx::platform {

// Makes sure the local Users group holds full control of `path`. A folder that already gives
// Everyone or Users exactly full control through an entry of their own is left alone; otherwise an
// allow entry for Users is merged into its access list, inherited by subfolders and files when
// `path` is a folder. True when an entry was present or the new list was set, false when a
// security call failed (the folder then keeps its list). Raises nothing. Systems without Windows
// access lists answer true and change nothing.
bool GrantFolderAccess(const std::string& path);

}  // namespace lx::platform
