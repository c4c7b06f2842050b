#include "platform/AccessControl.h"

namespace lx::platform {

// POSIX permissions of the data folders are the system's business; there is no access list to
// merge an entry into.
bool GrantFolderAccess(const std::string&) {
  return true;
}

}  // namespace lx::platform
