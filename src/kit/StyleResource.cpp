/*
 * Turns a resource name and a state into a node of the active style book, and that node into a
 * colour. The free functions search afresh on each call: first by name, then by interface colour,
 * then by state. TlxStyleResource puts a cache in front of them, and its getters call Resolve
 * before they read the cached node. The cached pointer belongs to the book, so a new book
 * generation or an interface colour message discards it.
 */
#include "kit/StyleResource.h"

#include "kit/InterfaceColor.h"
#include "kit/StyleBook.h"
#include "kit/StyleNames.h"

namespace lx {

namespace {

// References may point at further references; a cycle in a hand-made book must not hang us.
constexpr int kMaxReferenceDepth = 16;

TlxAlphaColor NodeColorAt(const TlxStyleNode* node, int depth) {
  // Depths 0 to 16 are evaluated, so a cycle ends with colour 0 after 17 nodes.
  if (node == nullptr || depth > kMaxReferenceDepth) return 0;
  switch (node->NodeKind()) {
    case TlxStyleNode::Kind::Brush:
      return node->BrushColor();
    case TlxStyleNode::Kind::Reference:
      // A reference named "hot" asks its target for the "hot" child, whatever state led to the
      // reference itself.
      return NodeColorAt(FindResourceForState(node->StyleLookup(), node->StyleName()), depth + 1);
    case TlxStyleNode::Kind::Layout:
      return 0;
  }
  return 0;
}

}  // namespace

const TlxStyleNode* FindResourceByName(std::string_view name) {
  const TlxStyleNode* node = TlxStyleBook::Active().Find(name);
  if (node == nullptr) return nullptr;
  if (node->IsLayout()) {
    // Narrows one level only; a layout without a child for the current colour is returned whole
    // and may itself be a state set.
    if (const TlxStyleNode* themed = node->FindChild(InterfaceColorName())) return themed;
  }
  return node;
}

const TlxStyleNode* FindResourceForState(std::string_view name, std::string_view state) {
  if (name.empty()) return nullptr;
  const TlxStyleNode* node = FindResourceByName(name);
  if (node == nullptr || !node->IsLayout() || state.empty()) return node;

  std::string current(state);
  for (;;) {
    if (const TlxStyleNode* child = node->FindChild(current)) return child;
    if (SameStyleName(current, "hotdown")) {
      current = "hot";
    } else if (SameStyleName(current, "hotselected")) {
      current = "selected";
    } else if (SameStyleName(current, "selected") && SameStyleName(state, "hotselected")) {
      current = "hot";
    } else if (SameStyleName(current, "normal")) {
      // Every chain ends at "normal", which is what stops the loop.
      return node;
    } else {
      current = "normal";
    }
  }
}

TlxAlphaColor NodeColor(const TlxStyleNode* node) {
  return NodeColorAt(node, 0);
}

TlxStyleResource::TlxStyleResource() {
  // The handler captures this, so the object must keep its address; the deleted copy operations
  // ensure that.
  colourSubscription_ =
      TlxSubscription(TlxMessageManager::Default().Subscribe<TlxInterfaceColorChangedMessage>(
          [this](const TlxInterfaceColorChangedMessage&) { Drop(); }));
}

TlxStyleResource::TlxStyleResource(std::string lookup, std::string state) : TlxStyleResource() {
  lookup_ = std::move(lookup);
  state_ = std::move(state);
}

TlxAlphaColor TlxStyleResource::GetColor(std::string_view lookup, std::string_view state) {
  return NodeColor(FindResourceForState(lookup, state));
}

TlxAlphaColor TlxStyleResource::GetColor(std::string_view lookup, TlxStyleState state) {
  return GetColor(lookup, StyleStateName(state));
}

void TlxStyleResource::SetStyleLookup(std::string lookup) {
  if (lookup == lookup_) return;
  lookup_ = std::move(lookup);
  item_ = nullptr;
  if (OnChanged) OnChanged();
}

void TlxStyleResource::SetStyleState(std::string state) {
  if (state == state_) return;
  state_ = std::move(state);
  item_ = nullptr;
  resolvedOnce_ = false;
}

void TlxStyleResource::Drop() {
  item_ = nullptr;
  resolvedOnce_ = false;
}

void TlxStyleResource::Resolve() {
  // Must come before the item_ test, since a pointer into a replaced book would still be non-null.
  if (generation_ != TlxStyleBook::Generation()) Drop();  // the book holding our node is gone
  if (item_ != nullptr) return;
  // A lookup that found nothing is not repeated until the name, state, book or colour changes.
  if (resolvedOnce_ && lastLookup_ == lookup_ && lastStateLookup_ == state_) return;
  item_ = FindResourceForState(lookup_, state_);
  lastLookup_ = lookup_;
  lastStateLookup_ = state_;
  resolvedOnce_ = true;
  generation_ = TlxStyleBook::Generation();

  validStates_ = TlxStyleStates();
  // Looks up the name again without the state, because item_ may already be one child of the set
  // and could not list its siblings.
  if (const TlxStyleNode* set = FindResourceByName(lookup_); set != nullptr && set->IsLayout()) {
    for (TlxStyleState s : kAllStyleStates) {
      if (set->FindChild(StyleStateName(s)) != nullptr) validStates_.Include(s);
    }
  }
}

TlxAlphaColor TlxStyleResource::Color() {
  Resolve();
  return NodeColor(item_);
}

bool TlxStyleResource::HasFill() {
  Resolve();
  if (item_ == nullptr) return false;
  // A solid brush of colour 0 still counts as filled here, whereas a reference is judged by the
  // colour it leads to.
  if (item_->NodeKind() == TlxStyleNode::Kind::Brush) return item_->HasFill();
  return NodeColor(item_) != 0;
}

const TlxStyleNode* TlxStyleResource::StyleResourceItem() {
  Resolve();
  return item_;
}

TlxStyleStates TlxStyleResource::ValidStates() {
  Resolve();
  return validStates_;
}

}  // namespace lx
