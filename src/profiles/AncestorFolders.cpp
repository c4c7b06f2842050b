/*
 * Detects when a recursive folder walk comes back to a folder it is still inside. Enter looks up
 * the folder's identity and compares it with the chain of entered ones. The identity source is
 * shared by the whole process and guarded by one mutex.
 */
#include "profiles/AncestorFolders.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace lx {

namespace {

std::mutex& SourceLock() {
  static std::mutex lock;
  return lock;
}

// Empty: the system's.
AncestorFolders::IdentitySource& ReplacedSource() {
  static AncestorFolders::IdentitySource source;
  return source;
}

std::optional<platform::FolderIdentity> IdentityOf(const std::string& folder) {
  AncestorFolders::IdentitySource source;
  {
    std::lock_guard<std::mutex> guard(SourceLock());
    // Copied under the lock but called outside it, so a slow source does not hold up other walks.
    source = ReplacedSource();
  }
  return source ? source(folder) : platform::IdentityOf(folder);
}

}  // namespace

AncestorFolders::IdentitySource AncestorFolders::ReplaceIdentitySource(IdentitySource source) {
  std::lock_guard<std::mutex> guard(SourceLock());
  return std::exchange(ReplacedSource(), std::move(source));
}

bool AncestorFolders::Enter(const std::string& folder) {
  auto identity = IdentityOf(folder);
  if (identity && !identity->IsKnown()) identity.reset();
  if (identity && std::find(FChain.begin(), FChain.end(), identity) != FChain.end()) return false;
  // An unknown identity is stored as an empty entry, so each successful Enter has one entry for
  // Leave to remove. After false nothing was added, and Leave must not be called.
  FChain.push_back(identity);
  return true;
}

}  // namespace lx
