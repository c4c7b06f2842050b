#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "kit/StyleNode.h"

namespace lx {

// A tree of named colour resources. Lookups go by style name anywhere in the tree; the first node
// in depth-first order wins.
class TlxStyleBook {
 public:
  explicit TlxStyleBook(std::unique_ptr<TlxStyleNode> root) : root_(std::move(root)) {}

  const TlxStyleNode& Root() const { return *root_; }
  const TlxStyleNode* Find(std::string_view styleName) const;

  // The book that lookups use. Starts as the kit's built-in resources (DefaultStyleBook()).
  static const TlxStyleBook& Active();
  // Installs another book (nullptr: the built-in one again). Resources holding nodes of the
  // previous book notice by Generation() and resolve again.
  static void SetActive(std::shared_ptr<const TlxStyleBook> book);
  static std::uint64_t Generation();

 private:
  std::unique_ptr<TlxStyleNode> root_;
};

// The kit's built-in resource tree "_lx.resources": the palette, the state sets and the themed
// scroll-bar thumb.
std::shared_ptr<const TlxStyleBook> DefaultStyleBook();

}  // namespace lx
