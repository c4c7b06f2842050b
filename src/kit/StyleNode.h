#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lx {

using TlxAlphaColor = std::uint32_t;  // ARGB, alpha in the top byte; 0 is fully transparent

// One node of the colour-resource tree: a brush, a layout (theme pair, state set or plain group)
// or a reference to another resource.
class TlxStyleNode {
 public:
  enum class Kind { Brush, Layout, Reference };

  static std::unique_ptr<TlxStyleNode> SolidBrush(std::string styleName, TlxAlphaColor color);
  static std::unique_ptr<TlxStyleNode> EmptyBrush(std::string styleName);
  static std::unique_ptr<TlxStyleNode> Layout(std::string styleName);
  // The reference's own style name doubles as the state it asks the target resource for.
  static std::unique_ptr<TlxStyleNode> Reference(std::string styleName, std::string lookup);

  Kind NodeKind() const { return kind_; }
  bool IsLayout() const { return kind_ == Kind::Layout; }
  const std::string& StyleName() const { return styleName_; }
  const std::string& StyleLookup() const { return lookup_; }
  // Brushes only: whether the brush paints at all, and its colour.
  bool HasFill() const { return hasFill_; }
  TlxAlphaColor BrushColor() const { return hasFill_ ? color_ : 0; }

  TlxStyleNode* Add(std::unique_ptr<TlxStyleNode> child);
  const std::vector<std::unique_ptr<TlxStyleNode>>& Children() const { return children_; }
  // The direct child with the given style name (ignoring case), or nullptr.
  const TlxStyleNode* FindChild(std::string_view styleName) const;

 private:
  TlxStyleNode(Kind kind, std::string styleName) : kind_(kind), styleName_(std::move(styleName)) {}

  Kind kind_;
  std::string styleName_;
  std::string lookup_;
  bool hasFill_ = false;
  TlxAlphaColor color_ = 0;
  std::vector<std::unique_ptr<TlxStyleNode>> children_;
};

}  // namespace lx
