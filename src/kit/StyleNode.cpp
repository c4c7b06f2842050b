#include "kit/StyleNode.h"

#include "kit/StyleNames.h"

namespace lx {

std::unique_ptr<TlxStyleNode> TlxStyleNode::SolidBrush(std::string style_name,
                                                       TlxAlphaColor color) {
  std::unique_ptr<TlxStyleNode> node(new TlxStyleNode(Kind::Brush, std::move(style_name)));
  node->has_fill_ = true;
  node->color_ = color;
  return node;
}

std::unique_ptr<TlxStyleNode> TlxStyleNode::EmptyBrush(std::string style_name) {
  return std::unique_ptr<TlxStyleNode>(new TlxStyleNode(Kind::Brush, std::move(style_name)));
}

std::unique_ptr<TlxStyleNode> TlxStyleNode::Layout(std::string style_name) {
  return std::unique_ptr<TlxStyleNode>(new TlxStyleNode(Kind::Layout, std::move(style_name)));
}

std::unique_ptr<TlxStyleNode> TlxStyleNode::Reference(std::string style_name, std::string lookup) {
  std::unique_ptr<TlxStyleNode> node(new TlxStyleNode(Kind::Reference, std::move(style_name)));
  node->lookup_ = std::move(lookup);
  return node;
}

TlxStyleNode* TlxStyleNode::Add(std::unique_ptr<TlxStyleNode> child) {
  children_.push_back(std::move(child));
  return children_.back().get();
}

const TlxStyleNode* TlxStyleNode::FindChild(std::string_view style_name) const {
  for (const auto& c : children_) {
    if (SameStyleName(c->StyleName(), style_name)) return c.get();
  }
  return nullptr;
}

}  // namespace lx
