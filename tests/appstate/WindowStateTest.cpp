/*
 * Checks the state behind the window without opening one: which rows are ticked, which sizes have
 * arrived, and what the buttons, totals, row texts and page make of that. A test starts from three
 * export profiles, all ticked and none measured, and an empty import list. It then feeds in sizes,
 * ticks, manifests or the busy flag, as the window would, and reads the answers back. Expected
 * texts come from the shared text functions, so the tests pin down the numbers and the choice of
 * text, not the wording.
 */
#include "appstate/WindowState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "profiles/ByteSize.h"
#include "transfer/RowTexts.h"

namespace lx::appstate {
namespace {

constexpr std::int64_t kMiB = 1024 * 1024;

// The tests address rows by this order: 0 is Main, 1 is Classic, 2 is Youth. No size is set here,
// so a row counts as unmeasured until ApplyMeasuredSize is called for it.
TlxProfileList ThreeProfiles() {
  TlxProfileList profiles;
  for (const char* name : {"Main", "Classic", "Youth"}) {
    profiles.push_back(std::make_unique<TlxProfile>(2, name, std::string("C:\\p\\") + name + ".lyp",
                                                    std::string("C:\\d\\") + name));
  }
  return profiles;
}

// The sizes differ, 5 and 7 MiB, so a total shows which of the two rows was counted.
std::unique_ptr<TlxProfileManifest> TwoEntries() {
  auto manifest = std::make_unique<TlxProfileManifest>();
  manifest->Profiles = {{"One", 3, true, 5 * kMiB}, {"Two", 2, false, 7 * kMiB}};
  return manifest;
}

// The local profiles of a host, as the window starts with them.
struct Scene {
  Scene() { state.SetExportProfiles(ThreeProfiles()); }
  void MeasureAll() {
    // Rows 0, 1 and 2 get 1, 2 and 3 MiB, and 0.5 MiB of each is media.
    for (int row = 0; row < 3; ++row) state.ApplyMeasuredSize(row, (row + 1) * kMiB, kMiB / 2);
  }
  WindowState state;
};

class WindowStateTest : public ::testing::Test {
 protected:
  // The separator is set outside the fixture's own state, so it is fixed before each test, to keep
  // the size texts independent of the computer's locale, and set again afterwards.
  void SetUp() override { SetSizeDecimalSeparator("."); }
  void TearDown() override { SetSizeDecimalSeparator(""); }

  void MeasureAll() { scene_.MeasureAll(); }

  Scene scene_;
  // Refers into scene_, so scene_ has to stay declared above it: members are initialised in the
  // order of their declaration.
  WindowState& state_ = scene_.state;
};

// Export needs at least one ticked row and a size for every ticked row. Import needs a manifest
// with at least one ticked row. A run turns off both buttons and the tabs.
TEST_F(WindowStateTest, ButtonsFollowTheTicksTheSizesAndTheRuns) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> arrange;
    bool exportEnabled;
    bool importEnabled;
    bool tabsEnabled;
  };
  const std::vector<Case> cases = {
      {"fresh: every row ticked, none measured yet", [](Scene&) {}, false, false, true},
      {"every row measured", [](Scene& t) { t.MeasureAll(); }, true, false, true},
      {"a ticked row still being measured holds Export back",
       [](Scene& t) {
         // Row 1 is still ticked but has no size, so two sizes out of three are not enough. The
         // next case differs only in unticking row 1, and Export comes on.
         t.state.ApplyMeasuredSize(0, kMiB, 0);
         t.state.ApplyMeasuredSize(2, kMiB, 0);
       },
       false, false, true},
      {"the row still being measured is not ticked",
       [](Scene& t) {
         t.state.ApplyMeasuredSize(0, kMiB, 0);
         t.state.ApplyMeasuredSize(2, kMiB, 0);
         t.state.SetChecked(List::Export, 1, false);
       },
       true, false, true},
      {"a profile measured at 0 bytes can be exported",
       [](Scene& t) {
         t.state.SetAllChecked(List::Export, false);
         // Zero is a real size and must not be taken for "not measured yet". Only this row is
         // ticked, so the button depends on it alone.
         t.state.ApplyMeasuredSize(1, 0, 0);
         t.state.SetChecked(List::Export, 1, true);
       },
       true, false, true},
      {"nothing ticked",
       [](Scene& t) {
         t.MeasureAll();
         t.state.SetAllChecked(List::Export, false);
       },
       false, false, true},
      {"an archive with profiles", [](Scene& t) { t.state.SetImportManifest(TwoEntries()); }, false,
       true, true},
      {"an archive with no row ticked",
       [](Scene& t) {
         t.state.SetImportManifest(TwoEntries());
         t.state.SetChecked(List::Import, 0, false);
         t.state.SetChecked(List::Import, 1, false);
       },
       false, false, true},
      {"an unreadable archive chosen after a readable one",
       [](Scene& t) {
         t.state.SetImportManifest(TwoEntries());
         // A null manifest has to clear the one before it; otherwise Import would stay on for an
         // archive that is no longer the chosen one.
         t.state.SetImportManifest(nullptr);
       },
       false, false, true},
      {"a run going",
       [](Scene& t) {
         t.MeasureAll();
         t.state.SetImportManifest(TwoEntries());
         t.state.SetBusy(true);
       },
       false, false, false},
      {"a run ended",
       [](Scene& t) {
         t.MeasureAll();
         t.state.SetImportManifest(TwoEntries());
         t.state.SetBusy(true);
         // Ticks, sizes and manifest outlast the run, so both buttons come back without being set
         // up again.
         t.state.SetBusy(false);
       },
       true, true, true},
      {"an empty host", [](Scene& t) { t.state.SetExportProfiles({}); }, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Scene for each case, so that no case sees the ticks or sizes of another.
    Scene t;
    c.arrange(t);
    EXPECT_EQ(t.state.ExportEnabled(), c.exportEnabled);
    EXPECT_EQ(t.state.ImportEnabled(), c.importEnabled);
    EXPECT_EQ(t.state.TabsEnabled(), c.tabsEnabled);
  }
}

// Of three rows, 3 ticked gives Checked, 2 or 1 gives Mixed and 0 gives Unchecked. The box is
// worked out from the rows, so single ticks and SetAllChecked can be mixed freely.
TEST_F(WindowStateTest, SelectAllShowsAllNoneOrSomeAndSetsEveryRow) {
  EXPECT_EQ(state_.SelectAllState(List::Export), SelectAll::Checked);
  state_.SetChecked(List::Export, 1, false);
  EXPECT_EQ(state_.SelectAllState(List::Export), SelectAll::Mixed);
  state_.SetAllChecked(List::Export, false);
  EXPECT_EQ(state_.SelectAllState(List::Export), SelectAll::Unchecked);
  state_.SetChecked(List::Export, 2, true);
  EXPECT_EQ(state_.SelectAllState(List::Export), SelectAll::Mixed);
  state_.SetAllChecked(List::Export, true);
  EXPECT_EQ(state_.SelectAllState(List::Export), SelectAll::Checked);
  // The lists are apart: the import list's box does not follow the export list.
  state_.SetImportManifest(TwoEntries());
  state_.SetChecked(List::Import, 0, false);
  EXPECT_EQ(state_.SelectAllState(List::Import), SelectAll::Mixed);
  EXPECT_EQ(state_.SelectAllState(List::Export), SelectAll::Checked);
}

TEST_F(WindowStateTest, ExportTotalSaysCalculatingUntilTheFirstSizeThenSumsTheTickedRows) {
  state_.SetChecked(List::Export, 0, false);
  // Unticking a row is not enough to end the calculating text; a size has to arrive first.
  EXPECT_EQ(state_.ExportTotalText(), TotalCalculatingText());
  MeasureAll();
  // Rows 1 and 2 ticked: 2 MiB + 3 MiB with media, each 0.5 MiB less without.
  EXPECT_EQ(state_.ExportTotalText(), TotalSelectedText(5 * kMiB));
  state_.SetIncludeResources(false);
  EXPECT_EQ(state_.ExportTotalText(), TotalSelectedText(4 * kMiB));
  // The media setting reaches the row texts as well as the total, so row 1 must read as it does
  // without media.
  EXPECT_EQ(state_.ExportRow(1).Whole(), ExportRowText(*state_.ExportProfiles()[1], false));
}

TEST_F(WindowStateTest, ExportTotalOfAnEmptyHostIsZeroAtOnce) {
  // With no rows there is no size to wait for, so the total must not stay at the calculating text.
  state_.SetExportProfiles({});
  EXPECT_EQ(state_.ExportTotalText(), TotalSelectedText(0));
}

TEST_F(WindowStateTest, ExportTotalStopsAtTheLargestSizeInsteadOfWrapping) {
  // This is 2^62. Two such rows already make 2^63, one more than the type can hold, so the sum
  // over three has to stop at the maximum instead of turning negative.
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max() / 2 + 1;
  for (int row = 0; row < 3; ++row) state_.ApplyMeasuredSize(row, huge, 0);
  EXPECT_EQ(state_.ExportTotalText(), TotalSelectedText(std::numeric_limits<std::int64_t>::max()));
}

TEST_F(WindowStateTest, RowsFromOutsideTheListsAreIgnored) {
  // A size step of a pass over an earlier list, a click on a row being removed.
  for (int row : {-1, 3, 1000}) {
    // -1 lies before the list, 3 is the first row past its end and 1000 is far outside. The import
    // list is empty, so for it every row is outside.
    state_.ApplyMeasuredSize(row, kMiB, 0);
    state_.SetChecked(List::Export, row, false);
    state_.SetChecked(List::Import, row, true);
    EXPECT_FALSE(state_.IsChecked(List::Export, row));
    EXPECT_EQ(state_.ExportRow(row).Whole(), "");
    EXPECT_EQ(state_.ImportRow(row).Whole(), "");
  }
  EXPECT_EQ(state_.SelectAllState(List::Export), SelectAll::Checked);
  EXPECT_EQ(state_.RowCount(List::Import), 0);
  // The stray step still ends the "Calculating...": the pass has begun to report.
  EXPECT_EQ(state_.ExportTotalText(), TotalSelectedText(0));
}

TEST_F(WindowStateTest, ARunIsGivenTheTickedRowsInTheirOrder) {
  MeasureAll();
  state_.SetChecked(List::Export, 1, false);
  // The run gets profiles by value, with the sizes measured so far. With row 1 unticked, Youth
  // moves up to place 1 but keeps the 3 MiB of its row 2.
  const std::vector<TlxProfile> chosen = state_.CheckedExportProfiles();
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].ProfileName(), "Main");
  EXPECT_EQ(chosen[1].ProfileName(), "Youth");
  EXPECT_EQ(chosen[1].TotalSizeBytes(), 3 * kMiB);

  state_.SetImportManifest(TwoEntries());
  state_.SetChecked(List::Import, 0, false);
  // Import rows are handed over as indices into the manifest, so with entry 0 unticked the answer
  // is 1, not a position among the ticked rows.
  EXPECT_EQ(state_.CheckedImportIndices(), std::vector<std::int32_t>{1});
  EXPECT_EQ(state_.ImportTotalText(), TotalSelectedText(7 * kMiB));
  // An unticked row keeps its text; a tick only decides what is counted and handed over.
  EXPECT_EQ(state_.ImportRow(0).Whole(), ImportRowText(state_.ImportManifest()->Profiles[0]));
}

// Going busy overrides the page that was chosen before, here Import.
TEST_F(WindowStateTest, ARunShowsTheProgressPage) {
  state_.SetPage(Page::Import);
  state_.SetBusy(true);
  EXPECT_EQ(state_.CurrentPage(), Page::Progress);
}

}  // namespace
}  // namespace lx::appstate
