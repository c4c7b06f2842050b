#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kit/MessageManager.h"
#include "kit/StyleNode.h"
#include "kit/StyleState.h"

namespace lx {

// The named node of the active style book, narrowed to the child for the current interface
// colour when the node is a theme pair. nullptr when the book lacks the name.
const TlxStyleNode* FindResourceByName(std::string_view name);
// The node for a state: the theme-resolved node, narrowed to its child for the state (with the
// fallback chain hotdown -> hot, hotselected -> selected [-> hot], anything -> normal). When no
// child is found the state set itself is the answer. nullptr for an empty or unknown name.
const TlxStyleNode* FindResourceForState(std::string_view name, std::string_view state);
// The colour a node stands for: a reference's target, a brush's colour, 0 for anything else.
TlxAlphaColor NodeColor(const TlxStyleNode* node);

// A colour resource of the active style book, looked up by name and state. Resolves lazily and
// keeps the node it found until the style book or the interface colour changes.
class TlxStyleResource {
 public:
  TlxStyleResource();
  TlxStyleResource(std::string lookup, std::string state);
  TlxStyleResource(const TlxStyleResource&) = delete;
  TlxStyleResource& operator=(const TlxStyleResource&) = delete;

  // The colour of Lookup in State; 0 when the name resolves to nothing or to a colourless node.
  static TlxAlphaColor GetColor(std::string_view lookup, std::string_view state);
  static TlxAlphaColor GetColor(std::string_view lookup, TlxStyleState state);

  const std::string& StyleLookup() const { return lookup_; }
  void SetStyleLookup(std::string lookup);
  const std::string& StyleState() const { return state_; }
  void SetStyleState(std::string state);

  TlxAlphaColor Color();
  // Brush view of the resolved node: false when the node paints nothing.
  bool HasFill();
  const TlxStyleNode* StyleResourceItem();
  // The states for which the looked-up node has a child.
  TlxStyleStates ValidStates();

  std::function<void()> OnChanged;

 private:
  void Resolve();
  void Drop();

  const TlxStyleNode* item_ = nullptr;
  std::string lookup_;
  std::string state_;
  TlxStyleStates validStates_;
  std::string lastLookup_;
  std::string lastStateLookup_;
  bool resolvedOnce_ = false;
  std::uint64_t generation_ = 0;
  TlxSubscription colourSubscription_;
};

}  // namespace lx
