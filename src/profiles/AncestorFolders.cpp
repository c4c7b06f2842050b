#include "profiles/AncestorFolders.h"

#include <algorithm>

namespace lx {

bool AncestorFolders::Enter(const std::string& folder) {
  auto identity = platform::IdentityOf(folder);
  if (identity && std::find(FChain.begin(), FChain.end(), identity) != FChain.end()) return false;
  FChain.push_back(identity);
  return true;
}

}  // namespace lx
