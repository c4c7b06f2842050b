#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace lx {

// The folders a recursive walk is currently inside, by identity on their volume, so that a
// folder link pointing back at one of them is not followed round and round.
class AncestorFolders {
 public:
  // Enters `folder` and returns true, or returns false when the walk is already inside it.
  // A folder whose identity cannot be read is entered.
  bool Enter(const std::string& folder);
  // Leaves the folder entered last.
  void Leave() { FChain.pop_back(); }

 private:
  std::vector<std::optional<platform::FolderIdentity>> FChain;
};

}  // namespace lx
