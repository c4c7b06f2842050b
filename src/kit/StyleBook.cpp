/*
 * Builds the built-in tree of colour resources and keeps track of which book is active. Palette
 * rows carry a light and a dark brush each, and state sets refer to those rows by name, so a
 * colour is changed in one place. Lookups walk the active tree depth first. Replacing the book
 * raises a generation number, by which holders of nodes can tell that theirs are out of date.
 */
#include "kit/StyleBook.h"

#include <string>
#include <vector>

#include "kit/StyleNames.h"

namespace lx {

namespace {

// A node is tested before its children. Names that recur, such as "light" or "normal", therefore
// yield only the first one met.
const TlxStyleNode* FindDepthFirst(const TlxStyleNode& node, std::string_view name) {
  if (SameStyleName(node.StyleName(), name)) return &node;
  for (const auto& child : node.Children()) {
    if (const TlxStyleNode* found = FindDepthFirst(*child, name)) return found;
  }
  return nullptr;
}

struct PaletteRow {
  const char* name;
  TlxAlphaColor dark;
  TlxAlphaColor light;
};

// Columns are name, dark, light, whereas the tree below adds the light brush first. Values are
// ARGB, so the leading FF means opaque.
constexpr PaletteRow kPalette[] = {
    {"lx.window.bk0.clr", 0xFF202020, 0xFFF9F9F9},
    {"lx.window.bk1.clr", 0xFF2C2C2C, 0xFFF9F9F9},
    {"lx.window.bk2.clr", 0xFF363636, 0xFFF0F0F0},
    {"lx.window.text.clr", 0xFFB9B9B9, 0xFF2A2A2A},
    {"lx.window.text.semibold.clr", 0xFFF0F0F0, 0xFF000000},
    {"lx.window.border.clr", 0xFF000000, 0xFF646464},
    {"lx.border.clr", 0xFF000000, 0xFFAAAAAA},
    {"lx.border.bl.clr", 0xFF101010, 0xFFD4D4D4},
    {"lx.highlight.clr", 0xFF3A6DCE, 0xFF529AEF},
    {"lx.highlight.hot.clr", 0xFF4B8CE9, 0xFF62AAFF},
    {"lx.highlight.text.clr", 0xFFF9F9F9, 0xFFF9F9F9},
    {"lx.highlight.inactive.clr", 0xFF626262, 0xFFCECECE},
    {"lx.highlight.inactive.hot.clr", 0xFF707070, 0xFFDCDCDC},
    {"lx.highlight.2.clr", 0xFF395792, 0xFFCCE4F7},
    {"lx.highlight.2.hot.clr", 0xFF436AA2, 0xFFE5F1FB},
    {"lx.highlight.2.text.clr", 0xFFB9B9B9, 0xFF2A2A2A},
    {"lx.button.bk.clr", 0xFF2C2C2C, 0xFFE1E1E1},
};

// A state set: state name -> referenced palette resource. States left out fall back.
struct StateSet {
  const char* name;
  std::vector<std::pair<const char*, const char*>> entries;
};

// Each target must be a row of kPalette or lx.empty.clr; a new target needs its palette entry as
// well.
const std::vector<StateSet>& StateSets() {
  static const std::vector<StateSet> kSets = {
      {"lx.button.fill.clr",
       {{"normal", "lx.button.bk.clr"},
        {"hot", "lx.highlight.2.hot.clr"},
        {"selected", "lx.highlight.2.clr"}}},
      {"lx.button.stroke.clr",
       {{"normal", "lx.window.border.clr"},
        {"hot", "lx.highlight.hot.clr"},
        {"selected", "lx.highlight.clr"},
        {"focused", "lx.highlight.clr"}}},
      {"lx.button.text.clr",
       {{"normal", "lx.window.text.clr"},
        {"hot", "lx.highlight.2.text.clr"},
        {"selected", "lx.highlight.2.text.clr"}}},
      {"lx.edit.stroke.clr", {{"normal", "lx.window.border.clr"}, {"focused", "lx.highlight.clr"}}},
      {"lx.tabbarbutton.3.fill.clr",
       {{"normal", "lx.window.bk1.clr"},
        {"hotselected", "lx.highlight.inactive.hot.clr"},
        {"selected", "lx.highlight.inactive.clr"}}},
      {"lx.tabbarbutton.3.divider.fill.clr",
       {{"normal", "lx.empty.clr"}, {"hot", "lx.empty.clr"}, {"selected", "lx.highlight.clr"}}},
      {"lx.tabbarbutton.2.text.clr",
       {{"normal", "lx.window.text.clr"},
        {"hot", "lx.window.text.clr"},
        {"selected", "lx.window.text.clr"}}},
      {"lx.toolbutton.text.clr",
       {{"normal", "lx.window.text.clr"},
        {"hot", "lx.highlight.2.text.clr"},
        {"selected", "lx.highlight.2.text.clr"}}},
  };
  return kSets;
}

std::unique_ptr<TlxStyleNode> BuildDefaultTree() {
  auto root = TlxStyleNode::Layout("_lx.resources");
  TlxStyleNode* colors = root->Add(TlxStyleNode::Layout("colors"));
  root->Add(TlxStyleNode::Layout("images"));

  TlxStyleNode* palette = colors->Add(TlxStyleNode::Layout("palette"));
  for (const PaletteRow& row : kPalette) {
    // Add returns the node just added, so its children can be hung below it; the whole tree hangs
    // from root, which the caller receives.
    TlxStyleNode* pair = palette->Add(TlxStyleNode::Layout(row.name));
    pair->Add(TlxStyleNode::SolidBrush("light", row.light));
    pair->Add(TlxStyleNode::SolidBrush("dark", row.dark));
  }
  palette->Add(TlxStyleNode::EmptyBrush("lx.empty.clr"));

  TlxStyleNode* states = colors->Add(TlxStyleNode::Layout("states"));
  for (const StateSet& set : StateSets()) {
    TlxStyleNode* node = states->Add(TlxStyleNode::Layout(set.name));
    for (const auto& [state, target] : set.entries) {
      node->Add(TlxStyleNode::Reference(state, target));
    }
  }

  // The thumb holds its own translucent brushes instead of references, so the theme comes first
  // and the state below it. Only "normal" is given for either theme.
  TlxStyleNode* thumb = states->Add(TlxStyleNode::Layout("lx.scrollbar.thumb.fill.clr"));
  thumb->Add(TlxStyleNode::Layout("light"))->Add(TlxStyleNode::SolidBrush("normal", 0x80000000));
  thumb->Add(TlxStyleNode::Layout("dark"))->Add(TlxStyleNode::SolidBrush("normal", 0xE6828282));
  return root;
}

// Plain globals without a lock, so Active and SetActive belong on one thread.
std::shared_ptr<const TlxStyleBook> g_active;
std::uint64_t g_generation = 1;

}  // namespace

const TlxStyleNode* TlxStyleBook::Find(std::string_view styleName) const {
  // An empty name finds nothing, even if the tree has nodes without a name.
  if (styleName.empty()) return nullptr;
  return FindDepthFirst(*root_, styleName);
}

const TlxStyleBook& TlxStyleBook::Active() {
  // Filled in on first use, without raising the generation. The returned reference is good only
  // while the book stays alive, so it should not be kept across SetActive.
  if (!g_active) g_active = DefaultStyleBook();
  return *g_active;
}

void TlxStyleBook::SetActive(std::shared_ptr<const TlxStyleBook> book) {
  g_active = book ? std::move(book) : DefaultStyleBook();
  // Raised on every call, even when the same book is set again, so holders then resolve once more
  // for nothing.
  ++g_generation;
}

std::uint64_t TlxStyleBook::Generation() {
  return g_generation;
}

std::shared_ptr<const TlxStyleBook> DefaultStyleBook() {
  // Built once and kept by the static pointer, so nodes of the built-in book stay valid while
  // another book is active.
  static const std::shared_ptr<const TlxStyleBook> kBook =
      std::make_shared<const TlxStyleBook>(BuildDefaultTree());
  return kBook;
}

}  // namespace lx
