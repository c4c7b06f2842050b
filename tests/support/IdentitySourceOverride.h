#pragma once

#include <utility>

#include "profiles/AncestorFolders.h"

namespace lx::test {

// Puts `source` under every folder walk while alive, then restores the one before it; for file
// systems whose folder identities the test machine cannot produce.
class IdentitySourceOverride {
 public:
  explicit IdentitySourceOverride(AncestorFolders::IdentitySource source)
      : previous_(AncestorFolders::ReplaceIdentitySource(std::move(source))) {}
  ~IdentitySourceOverride() { AncestorFolders::ReplaceIdentitySource(std::move(previous_)); }
  IdentitySourceOverride(const IdentitySourceOverride&) = delete;
  IdentitySourceOverride& operator=(const IdentitySourceOverride&) = delete;

 private:
  AncestorFolders::IdentitySource previous_;
};

}  // namespace lx::test
