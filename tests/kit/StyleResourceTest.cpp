/*
 * Checks how a style lookup name and a state name turn into a colour in the dark and the light
 * palette, and when a resource object lets go of the node it holds. The palette choice, the active
 * style book and the default message manager are shared by the whole process, so the fixture
 * starts its tests dark and puts all of this back afterwards. Choosing a palette and broadcasting
 * the change are separate steps, and held resources follow the broadcast. ChainBook swaps in small
 * hand-made sets whose colours are plain counters, so a result shows which entry was reached.
 */
#include <gtest/gtest.h>

#include "kit/InterfaceColor.h"
#include "kit/MessageManager.h"
#include "kit/StyleBook.h"
#include "kit/StyleResource.h"

namespace lx {
namespace {

class StyleResourceTest : public ::testing::Test {
 protected:
  void SetUp() override { UseColour(true); }
  // The broadcast comes last, so whatever resolves again on it sees the restored book and the
  // reset palette.
  void TearDown() override {
    TlxStyleBook::SetActive(nullptr);
    ResetInterfaceColor();
    TlxMessageManager::Default().SendMessage(TlxInterfaceColorChangedMessage{});
  }
  // Both steps are needed: without the message, a resource that already holds a node would go on
  // giving the colour of the previous palette.
  static void UseColour(bool dark) {
    SetInterfaceColor(dark);
    TlxMessageManager::Default().SendMessage(TlxInterfaceColorChangedMessage{});
  }
};

// This test does without the fixture, so it resets the choice at both ends itself. The name is
// "light" both before a choice and after light was chosen; only IsInterfaceColorChosen tells the
// two apart.
TEST(InterfaceColorTest, StartsLightAndUnchosenThenRecordsTheChoice) {
  ResetInterfaceColor();
  EXPECT_EQ(InterfaceColorName(), "light");
  EXPECT_FALSE(IsInterfaceColorChosen());
  SetInterfaceColor(true);
  EXPECT_EQ(InterfaceColorName(), "dark");
  EXPECT_TRUE(IsInterfaceColorChosen());
  SetInterfaceColor(false);
  EXPECT_EQ(InterfaceColorName(), "light");
  EXPECT_TRUE(IsInterfaceColorChosen());
  ResetInterfaceColor();
}

// One lookup with its expected result in each palette. The top byte is the alpha, so 0x80000000 is
// half-transparent black and 0 is fully transparent.
struct ColourCase {
  const char* lookup;
  const char* state;
  TlxAlphaColor dark;
  TlxAlphaColor light;
};

TEST_F(StyleResourceTest, ResolvesPaletteStateSetsAndFallbacks) {
  const ColourCase cases[] = {
      {"lx.window.bk0.clr", "", 0xFF202020, 0xFFF9F9F9},
      {"lx.window.bk2.clr", "", 0xFF363636, 0xFFF0F0F0},
      {"lx.window.text.semibold.clr", "", 0xFFF0F0F0, 0xFF000000},
      {"lx.highlight.2.hot.clr", "hot", 0xFF436AA2, 0xFFE5F1FB},
      {"lx.button.bk.clr", "", 0xFF2C2C2C, 0xFFE1E1E1},
      {"lx.empty.clr", "", 0, 0},
      // hotdown falls back to hot, focused to normal.
      {"lx.button.fill.clr", "hotdown", 0xFF436AA2, 0xFFE5F1FB},
      {"lx.button.fill.clr", "focused", 0xFF2C2C2C, 0xFFE1E1E1},
      {"lx.button.fill.clr", "normal", 0xFF2C2C2C, 0xFFE1E1E1},
      // hotselected falls back to selected.
      {"lx.button.fill.clr", "hotselected", 0xFF395792, 0xFFCCE4F7},
      {"lx.button.stroke.clr", "focused", 0xFF3A6DCE, 0xFF529AEF},
      {"lx.button.stroke.clr", "hotdown", 0xFF4B8CE9, 0xFF62AAFF},
      {"lx.edit.stroke.clr", "hot", 0xFF000000, 0xFF646464},
      {"lx.edit.stroke.clr", "focused", 0xFF3A6DCE, 0xFF529AEF},
      {"lx.tabbarbutton.3.fill.clr", "hotselected", 0xFF707070, 0xFFDCDCDC},
      {"lx.tabbarbutton.3.fill.clr", "selected", 0xFF626262, 0xFFCECECE},
      {"lx.tabbarbutton.3.fill.clr", "hot", 0xFF2C2C2C, 0xFFF9F9F9},
      {"lx.tabbarbutton.3.divider.fill.clr", "hot", 0, 0},
      {"lx.tabbarbutton.3.divider.fill.clr", "hotselected", 0xFF3A6DCE, 0xFF529AEF},
      {"lx.toolbutton.text.clr", "hotdown", 0xFFB9B9B9, 0xFF2A2A2A},
      // A theme pair of state sets holding only "normal".
      {"lx.scrollbar.thumb.fill.clr", "hot", 0xE6828282, 0x80000000},
      // Names are not case-sensitive; unknown names give transparent.
      {"LX.Button.Fill.CLR", "HOT", 0xFF436AA2, 0xFFE5F1FB},
      {"lx.no.such.clr", "normal", 0, 0},
      {"", "normal", 0, 0},
  };
  for (bool dark : {true, false}) {
    UseColour(dark);
    for (const ColourCase& c : cases) {
      // All rows share one EXPECT line, so the trace is what names the failing lookup, state and
      // palette.
      SCOPED_TRACE(std::string(c.lookup) + " / " + c.state + (dark ? " dark" : " light"));
      EXPECT_EQ(TlxStyleResource::GetColor(c.lookup, c.state), dark ? c.dark : c.light);
    }
  }
  // The loop ended in the light palette, so dark has to be chosen again. The enum overload must
  // give the same colour as the name: 0xFF395792 is the dark "selected" fill that "hotselected"
  // reached in the table.
  UseColour(true);
  EXPECT_EQ(TlxStyleResource::GetColor("lx.button.fill.clr", TlxStyleState::Selected), 0xFF395792u);
}

// A book that exercises the chains the built-in sets do not reach.
std::shared_ptr<const TlxStyleBook> ChainBook() {
  // Add returns a plain pointer to the node just added, through which its children are attached;
  // the tree itself stays with root until it is moved into the book.
  auto root = TlxStyleNode::Layout("_lx.resources");
  TlxStyleNode* noNormal = root->Add(TlxStyleNode::Layout("t.nonormal.clr"));
  noNormal->Add(TlxStyleNode::SolidBrush("hot", 0xFF000001));
  // With "hot" and "normal" but no "selected", this set separates two chains: "hotselected" stops
  // at hot and gives 2, while "selected" skips hot and gives 3.
  TlxStyleNode* onlyHot = root->Add(TlxStyleNode::Layout("t.onlyhot.clr"));
  onlyHot->Add(TlxStyleNode::SolidBrush("hot", 0xFF000002));
  onlyHot->Add(TlxStyleNode::SolidBrush("normal", 0xFF000003));
  root->Add(TlxStyleNode::Reference("t.loop.clr", "t.loop.clr"));
  TlxStyleNode* byRef = root->Add(TlxStyleNode::Layout("t.ref.clr"));
  byRef->Add(TlxStyleNode::Reference("hot", "t.onlyhot.clr"));
  return std::make_shared<const TlxStyleBook>(std::move(root));
}

TEST_F(StyleResourceTest, FallbackChainEdgesOfHandMadeBooks) {
  TlxStyleBook::SetActive(ChainBook());
  // Without a "normal" entry a missing state resolves to the set itself, whose colour is 0.
  const TlxStyleNode* set = FindResourceByName("t.nonormal.clr");
  // The comparison is by pointer: the very node of the set comes back, not null and not a copy.
  EXPECT_EQ(FindResourceForState("t.nonormal.clr", "focused"), set);
  EXPECT_EQ(TlxStyleResource::GetColor("t.nonormal.clr", "focused"), 0u);
  // hotselected -> selected -> hot (only when hotselected was asked) -> normal.
  EXPECT_EQ(TlxStyleResource::GetColor("t.nonormal.clr", "hotselected"), 0xFF000001u);
  EXPECT_EQ(TlxStyleResource::GetColor("t.onlyhot.clr", "hotselected"), 0xFF000002u);
  EXPECT_EQ(TlxStyleResource::GetColor("t.onlyhot.clr", "selected"), 0xFF000003u);
  // No state: the layout itself.
  EXPECT_EQ(FindResourceForState("t.onlyhot.clr", ""), FindResourceByName("t.onlyhot.clr"));
  // A reference asks its target for the state that is its own name.
  EXPECT_EQ(TlxStyleResource::GetColor("t.ref.clr", "hotdown"), 0xFF000002u);
  // A reference to itself ends as transparent instead of hanging.
  EXPECT_EQ(TlxStyleResource::GetColor("t.loop.clr", ""), 0u);
}

TEST_F(StyleResourceTest, ResourceKeepsItsNodeUntilTheColourChangeIsBroadcast) {
  // Reading the colour once before the palette changes makes sure that the resource holds a dark
  // node.
  TlxStyleResource res("lx.window.bk2.clr", "");
  int changed = 0;
  res.OnChanged = [&] { ++changed; };
  EXPECT_EQ(res.Color(), 0xFF363636u);

  SetInterfaceColor(false);  // chosen, not yet broadcast: the held node stays
  EXPECT_EQ(res.Color(), 0xFF363636u);
  TlxMessageManager::Default().SendMessage(TlxInterfaceColorChangedMessage{});
  EXPECT_EQ(res.Color(), 0xFFF0F0F0u);

  res.SetStyleLookup("lx.window.bk0.clr");
  // The count covers everything since the handler was attached, so the palette broadcast and the
  // new lookup together raise it just once.
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(res.Color(), 0xFFF9F9F9u);
  // Setting the lookup it already has is no change and must not notify.
  res.SetStyleLookup("lx.window.bk0.clr");
  EXPECT_EQ(changed, 1);
}

TEST_F(StyleResourceTest, ResourceResolvesAgainWhenTheBookIsReplaced) {
  // The resource is made before its set exists: the built-in book has no such name, so the node is
  // null and the colour 0.
  TlxStyleResource res("t.onlyhot.clr", "hot");
  EXPECT_EQ(res.Color(), 0u);
  EXPECT_EQ(res.StyleResourceItem(), nullptr);
  // Replacing the book is enough by itself; unlike a palette choice it needs no broadcast from the
  // caller.
  TlxStyleBook::SetActive(ChainBook());
  EXPECT_EQ(res.Color(), 0xFF000002u);
  TlxStyleBook::SetActive(nullptr);
  EXPECT_EQ(res.Color(), 0u);
}

TEST_F(StyleResourceTest, ValidStatesListTheChildrenOfTheSet) {
  // The set has no "hot" child, which is why the table above gets the normal stroke, 0xFF000000 in
  // dark, when it asks for "hot".
  TlxStyleResource res("lx.edit.stroke.clr", "normal");
  TlxStyleStates expected;
  expected.Include(TlxStyleState::Normal);
  expected.Include(TlxStyleState::Focused);
  EXPECT_EQ(res.ValidStates(), expected);
  TlxStyleResource plain("lx.window.bk1.clr", "");
  EXPECT_TRUE(plain.ValidStates().Empty());
  EXPECT_TRUE(plain.HasFill());
  TlxStyleResource empty("lx.empty.clr", "");
  EXPECT_FALSE(empty.HasFill());
}

}  // namespace
}  // namespace lx
