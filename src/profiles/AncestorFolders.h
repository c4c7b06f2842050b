#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace lx {

// The folders a recursive walk is currently inside, by identity on their volume, so that a
// folder link pointing back at one of them is not followed round and round.
class AncestorFolders {
 public:
  using IdentitySource =
      std::function<std::optional<platform::FolderIdentity>(const std::string& folder)>;

  // Enters `folder` and returns true, or returns false when the walk is already inside it.
  // A folder whose identity is unknown (unreadable, or an index the file system does not
  // keep) is always entered: skipping it would drop a whole subtree without a word.
  bool Enter(const std::string& folder);
  // Leaves the folder entered last.
  void Leave() { FChain.pop_back(); }

  // Where every walk reads folder identities; the system's (platform::IdentityOf) unless
  // replaced. An empty source restores the system's. Returns the source it replaced, so that a
  // test can put a file system with odd identities under the walks and restore it afterwards.
  static IdentitySource ReplaceIdentitySource(IdentitySource source);

 private:
  std::vector<std::optional<platform::FolderIdentity>> FChain;
};

}  // namespace lx
