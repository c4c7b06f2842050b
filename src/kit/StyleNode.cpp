/*
 * Builds and searches the tree that holds colour resources. The static factories set a node's kind
 * and Add hands each child to its parent, so destroying the root frees the whole tree. A reference
 * stores just the name of its target, not a pointer to it.
 */
#include "kit/StyleNode.h"

#include "kit/StyleNames.h"

namespace lx {

std::unique_ptr<TlxStyleNode> TlxStyleNode::SolidBrush(std::string styleName, TlxAlphaColor color) {
  std::unique_ptr<TlxStyleNode> node(new TlxStyleNode(Kind::Brush, std::move(styleName)));
  node->hasFill_ = true;
  node->color_ = color;
  return node;
}

std::unique_ptr<TlxStyleNode> TlxStyleNode::EmptyBrush(std::string styleName) {
  return std::unique_ptr<TlxStyleNode>(new TlxStyleNode(Kind::Brush, std::move(styleName)));
}

std::unique_ptr<TlxStyleNode> TlxStyleNode::Layout(std::string styleName) {
  return std::unique_ptr<TlxStyleNode>(new TlxStyleNode(Kind::Layout, std::move(styleName)));
}

std::unique_ptr<TlxStyleNode> TlxStyleNode::Reference(std::string styleName, std::string lookup) {
  std::unique_ptr<TlxStyleNode> node(new TlxStyleNode(Kind::Reference, std::move(styleName)));
  node->lookup_ = std::move(lookup);
  return node;
}

TlxStyleNode* TlxStyleNode::Add(std::unique_ptr<TlxStyleNode> child) {
  children_.push_back(std::move(child));
  // Stays valid across later Add calls, because a growing vector moves the unique_ptrs and not the
  // nodes they own.
  return children_.back().get();
}

const TlxStyleNode* TlxStyleNode::FindChild(std::string_view styleName) const {
  for (const auto& c : children_) {
    // The first match wins if two children share a name.
    if (SameStyleName(c->StyleName(), styleName)) return c.get();
  }
  return nullptr;
}

}  // namespace lx
