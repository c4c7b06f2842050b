/*
 * Checks the message dialog front end without a window: the captions and results that a button set
 * turns into, the title for a type, and what reaches the registered implementation. The fixture
 * registers a factory that hands out one RecordingDlg; a test presets its answer, makes a call and
 * reads the recorded arguments. The factory is global state, so whatever replaces it here puts the
 * earlier one back.
 */
#include <gtest/gtest.h>

#include "kit/MessageDlg.h"

namespace lx {
namespace {

// Records what the front end hands over and answers with a preset result.
class RecordingDlg : public IlxMessageDlg {
 public:
  TModalResult lxMessageDlgEx(const std::string& title, const std::string& msg, TMsgDlgType type,
                              const TlxVarArray& left, const TlxVarArray& right, int helpCtx,
                              TModalResult defaultResult) override {
    this->title = title;
    this->msg = msg;
    this->type = type;
    this->left = left;
    this->right = right;
    this->helpCtx = helpCtx;
    this->defaultResult = defaultResult;
    ++calls;
    return answer;
  }
  std::string title, msg;
  TMsgDlgType type = mtCustom;
  TlxVarArray left, right;
  // Starts at -1, as defaultResult does; no test passes that value, so a field that was never
  // recorded shows.
  int helpCtx = -1;
  TModalResult defaultResult = -1;
  TModalResult answer = mrNone;
  int calls = 0;
};

class MessageDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TlxMessageDlg::DefaultCreateMethod();
    dlg_ = std::make_shared<RecordingDlg>();
    // The factory returns the same object for each call and holds a share in it, so a test can
    // read through dlg_ what the front end passed.
    TlxMessageDlg::RegisterDefaultCreateMethod([d = dlg_] { return d; });
  }
  // GoogleTest runs this even after a failed assertion, and it also undoes a factory that the test
  // itself registered.
  void TearDown() override { TlxMessageDlg::RegisterDefaultCreateMethod(saved_); }
  std::shared_ptr<RecordingDlg> dlg_;
  TlxMessageDlgCreateMethod saved_;
};

TEST(MessageDlgFrontEndTest, ButtonsComeInScreenOrderNotDeclarationOrder) {
  // Sets the twelve lowest bits, one for each flag of the set.
  TMsgDlgButtons all = TMsgDlgButtons::FromWord(0x0FFF);
  const std::vector<TlxDlgButton> expected = {{"Yes", 6},        {"No", 7},    {"OK", 1},
                                              {"Cancel", 2},     {"All", 12},  {"Yes to &All", 14},
                                              {"No to All", 13}, {"Abort", 3}, {"Retry", 4},
                                              {"Ignore", 5},     {"Close", 8}};
  TlxVarArray list = TlxMessageDlg::ButtonsToVarArray(all);
  // Eleven buttons with a caption and a result each make 22 entries.
  ASSERT_EQ(list.size(), 22u);  // Help makes no button
  EXPECT_EQ(VarArrayToButtons(list), expected);
  EXPECT_TRUE(TlxMessageDlg::ButtonsToVarArray({mbHelp}).empty());
  TlxMessageDlg::FinalizeVarArray(list);
  EXPECT_TRUE(list.empty());
  // Bit layout of the set: one bit per flag in declaration order.
  EXPECT_EQ((TMsgDlgButtons{mbYes, mbOK, mbClose}.Word()), 0x0805);
}

TEST(MessageDlgFrontEndTest, TitlesPerType) {
  EXPECT_EQ(TlxMessageDlg::TypeToTitle(mtWarning), "Warning");
  EXPECT_EQ(TlxMessageDlg::TypeToTitle(mtError), "Error");
  EXPECT_EQ(TlxMessageDlg::TypeToTitle(mtInformation), "Information");
  EXPECT_EQ(TlxMessageDlg::TypeToTitle(mtConfirmation), "Confirm");
  EXPECT_EQ(TlxMessageDlg::TypeToTitle(mtCustom), "Application Message");
  // A value outside the enumeration falls back to the general title.
  EXPECT_EQ(TlxMessageDlg::TypeToTitle(static_cast<TMsgDlgType>(42)), "Application Message");
}

TEST(MessageDlgFrontEndTest, WithoutAnImplementationTheDefaultResultComesBack) {
  auto saved = TlxMessageDlg::DefaultCreateMethod();
  // No factory at all, and further down a factory that returns null, both count as no
  // implementation. The three calls pass different defaults, so a fixed result would not pass.
  TlxMessageDlg::RegisterDefaultCreateMethod(nullptr);
  EXPECT_EQ(lxMessageDlg("x", mtError, {mbOK}, 0, mrOk), mrOk);
  EXPECT_EQ(lxMessageDlgEx("t", "x", mtError, {}, {}, 0, mrRetry), mrRetry);
  TlxMessageDlg::RegisterDefaultCreateMethod([] { return std::shared_ptr<IlxMessageDlg>(); });
  EXPECT_EQ(lxMessageDlg("x", mtWarning, {mbYes, mbNo}, 0, mrNo), mrNo);
  // Restored by hand, as this test has no fixture. EXPECT carries on after a failure and so
  // reaches this line; a failing ASSERT above would skip it.
  TlxMessageDlg::RegisterDefaultCreateMethod(saved);
}

TEST_F(MessageDlgTest, MessageDlgPutsAllButtonsRightAndPassesTheRest) {
  // Differs from the default mrYes, so the result below must be the implementation's answer.
  dlg_->answer = mrNo;
  EXPECT_EQ(lxMessageDlg("Really?", mtConfirmation, {mbCancel, mbNo, mbYes}, 17, mrYes), mrNo);
  EXPECT_EQ(dlg_->title, "Confirm");
  EXPECT_EQ(dlg_->msg, "Really?");
  EXPECT_EQ(dlg_->type, mtConfirmation);
  EXPECT_TRUE(dlg_->left.empty());
  EXPECT_EQ(VarArrayToButtons(dlg_->right),
            (std::vector<TlxDlgButton>{{"Yes", 6}, {"No", 7}, {"Cancel", 2}}));
  EXPECT_EQ(dlg_->helpCtx, 17);
  EXPECT_EQ(dlg_->defaultResult, mrYes);
}

TEST_F(MessageDlgTest, ShowMessageIsAnInformationWithOk) {
  dlg_->answer = mrCancel;
  lxShowMessage("Done.");
  EXPECT_EQ(dlg_->calls, 1);
  EXPECT_EQ(dlg_->title, "Information");
  EXPECT_EQ(dlg_->type, mtInformation);
  EXPECT_EQ(VarArrayToButtons(dlg_->right), (std::vector<TlxDlgButton>{{"OK", 1}}));
  EXPECT_EQ(dlg_->defaultResult, mrOk);
}

TEST_F(MessageDlgTest, LaterRegistrationReplacesTheEarlier) {
  auto other = std::make_shared<RecordingDlg>();
  other->answer = mrAbort;
  TlxMessageDlg::RegisterDefaultCreateMethod([other] { return other; });
  EXPECT_EQ(lxMessageDlg("x", mtError, {mbAbort}, 0, mrAbort), mrAbort);
  EXPECT_EQ(other->calls, 1);
  EXPECT_EQ(dlg_->calls, 0);
}

TEST(MessageDlgFrontEndTest, MalformedListsKeepOnlyWholePairs) {
  TlxVarArray list = {std::string("A"), 1, 5, std::string("B"), std::string("C"), 3,
                      std::string("D")};
  // "A" with 1 is a pair. The 5 has no caption, and "B" is followed by a string instead of a
  // number, so both are dropped. "C" with 3 is the next pair, and "D" ends the list without a
  // result.
  EXPECT_EQ(VarArrayToButtons(list), (std::vector<TlxDlgButton>{{"A", 1}, {"C", 3}}));
}

}  // namespace
}  // namespace lx
