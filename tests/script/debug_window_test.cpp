/*
 * Drives the debug window through its fields and Press methods instead of through input: the scene
 * lines made from the state records, showing and changing variables, and the jump to a label.
 * Message boxes go to a recorder, which hands back the answers queued beforehand and keeps the
 * texts for comparison. The script variables are global and are cleared around the tests.
 */
#include "script/debug_window.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/message_box.h"
#include "script/game_state.h"
#include "script/script_group_app.h"
#include "textscript/variables.h"

namespace {

using platform::MessageBoxResult;

// The name must fit into the record together with its terminator, as the copy does not check the
// length.
void SetRecord(StateRecord& record, int state, const char* name) {
  record.state = static_cast<std::uint8_t>(state);
  std::strcpy(record.name, name);
}

class DebugWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Variables.Clear();
    static const char kScript[] = "テスト一行目\n\n.LAB JUMPHERE\nその先\n";
    group_.Compile(kScript, "_start.txt");
  }
  void TearDown() override { g_Variables.Clear(); }
  ScriptStateGroup_App group_;
  platform::MessageBoxRecorder boxes_;
};

TEST_F(DebugWindowTest, SceneLinesFollowTheRecords) {
  const struct {
    int grp;
    const char *name, *grpLine, *chrLine;
  } cases[] = {{0, "", "Black", "-----"}, {1, "", "White", "-----"}, {2, "B01AB", "B01AB", "-----"},
               {3, "A011111", "-----", "A011111"}};
  // States 0 and 1 give fixed words and ignore the name; 2 puts the name on the first line and 3
  // on the second. For the sounds, state 1 leaves S1 at dashes, while state 2 shows S2 as looping.
  for (const auto& c : cases) {
    SetRecord(g_GrpState, c.grp, c.name);
    SetRecord(g_ChlState, 0, "");
    SetRecord(g_BgmState, 1, "bgm02");
    SetRecord(g_S1State, 1, "se_once");
    SetRecord(g_S2State, 2, "se_rain");
    DebugWindow window(&group_);
    EXPECT_EQ(window.Scene(0), c.grpLine);
    EXPECT_EQ(window.Scene(1), c.chrLine);
    EXPECT_EQ(window.Scene(2), "-----");
    EXPECT_EQ(window.Scene(3), "bgm02");
    EXPECT_EQ(window.Scene(4), "-----");
    EXPECT_EQ(window.Scene(5), "se_rain (Loop)");
  }
}

TEST_F(DebugWindowTest, ShowAndChangeVariablesWithTheirErrors) {
  DebugWindow window(&group_);
  window.PressShow();
  window.variableName = "ROUTE";
  window.PressShow();
  window.value.clear();
  window.PressChange();
  window.value = "12";
  // The answer has to be queued before the press that asks. No leaves the variable missing, so the
  // same question comes again, and Yes then adds it with 12.
  boxes_.QueueAnswer(MessageBoxResult::No);
  window.PressChange();
  EXPECT_FALSE(g_Variables.Find(0, "ROUTE"));
  boxes_.QueueAnswer(MessageBoxResult::Yes);
  window.PressChange();
  EXPECT_EQ(GetIntValue("ROUTE", 0), 12);
  // Emptied so that the 12 checked below has to come from the variable and not from the earlier
  // typing.
  window.value.clear();
  window.PressShow();
  EXPECT_EQ(window.value, "12");
  std::vector<std::string> texts;
  for (const auto& box : boxes_.Boxes()) texts.push_back(box.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"変数名を入力してください", "変数がありません", "数値を入力してください",
                                             "変数がありません。新たに現在の数値で追加しますか？",
                                             "変数がありません。新たに現在の数値で追加しますか？", "変更しました"}));
  EXPECT_EQ(DebugWindow::VariableLines(), std::vector<std::string>{"   ROUTE : 12"});
}

TEST_F(DebugWindowTest, AJumpToAKnownLabelIsLeftPending) {
  DebugWindow window(&group_);
  window.label = "NOWHERE";
  window.PressJump();
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].text, "指定したラベルがありません");
  EXPECT_FALSE(window.Ended());
  // A known label closes the window and leaves its name in the group with the pending mark set;
  // the jump itself is not carried out here.
  window.label = "JUMPHERE";
  window.PressJump();
  EXPECT_TRUE(window.Ended());
  EXPECT_EQ(group_.jumpPending, 1u);
  EXPECT_STREQ(group_.debugJumpLabel, "JUMPHERE");
}

}  // namespace
