/*
 * Runs compiled scripts and checks which nodes execute, what the variables hold afterwards and how
 * the run ends. TestGroup creates TestNodes during compilation, and each logs its line and opcode
 * in g_executed before it acts, so the log shows the path taken. A run can end normally, through
 * an exception that Run turns into a result, or through a script error that leaves Run as an
 * ExceptionHandle. Log, variables and ACTs are global, so the fixture prepares them anew for each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/act.h"
#include "foundation/exception.h"
#include "platform/debug_output.h"
#include "script_test_util.h"
#include "textscript/opcodes.h"

namespace textscript_test {
namespace {

using TextScript::ScriptStateGroup;
using TextScript::ScriptStateNode;

std::vector<std::string> g_executed;
int g_frames = 0;

// Counts its steps and ends after param of them; logs the skip message.
int CountingAct(ACT* act, int message, std::intptr_t, std::intptr_t) {
  // Only run messages advance user, so an ACT of 3 steps ends on its third run message and a skip
  // message does not shorten it.
  if (message == ACTMSG_RUN && ++act->user >= act->param) act->state = -1;
  if (message == ACTMSG_SKIP) g_executed.push_back("skip");
  return 0;
}

// The game layer's way of extending the engine: a node class of its own made by its group. SFS
// stands in for a game command that fails or waits: E<n> throws ScriptException n, H<n> an
// ExceptionHandle of type n, S<n> a ScriptError of code n, W<n> sets a wait ACT of n steps.
class TestNode : public ScriptStateNode {
 public:
  ScriptStateNode* Execute() override {
    std::string name = std::to_string(line) + ":" + std::to_string(opcode);
    if (opcode == TextScript::OP_MESSAGE) name += ":" + std::string(Param(0));
    g_executed.push_back(name);
    if (opcode != TextScript::OP_SFS) return ScriptStateNode::Execute();
    return WithNodeLine([this]() -> ScriptStateNode* {
      std::string operand = Param(0);
      // The operand must be a letter and one digit, so W9 is the longest wait.
      int n = operand[1] - '0';
      switch (operand[0]) {
        case 'E': throw ScriptException{n};
        case 'H': ThrowException("sound", 12, n, nullptr, "broken");
        case 'S': throw TextScript::ScriptError{0, n};
        case 'W': Group()->waitAct = MakeACT(CountingAct, n); break;
      }
      return Next();
    });
  }
};

class TestGroup : public ScriptStateGroup {
 public:
  ScriptStateNode* CreateNode() override {
    auto* node = new TestNode;
    // The scanner has already passed the command's line end, so a node carries the number of the
    // following line: a command on the first line gets 2. The cast keeps 16 bits.
    node->line = static_cast<std::uint16_t>(scanner.line);
    return node;
  }
  void OnRunEnd() override { ++runEnds; }
  int runEnds = 0;
};

class Run : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    InitACT();
    g_executed.clear();
    g_frames = 0;
  }
  void TearDown() override {
    FreeAllACTs();
  }

  // The ExceptionHandle that Run throws, as "source(line): message".
  static std::string RunError(ScriptStateGroup& group, int page = -1) {
    try {
      group.Run(page);
    } catch (const ExceptionHandle& error) {
      return std::string(error.source) + "(" + std::to_string(error.line) + "): " + error.message;
    }
    return "no error";
  }

  static std::int32_t Var(const char* name) {
    const VarEntry* entry = g_Variables.Find(0, name);
    // -999 tells a variable that does not exist from one that exists and holds 0.
    return entry ? entry->value.number : -999;
  }

  TestGroup group;
};

TEST_F(Run, WorkedExampleJumpsOverTheFirstText) {
  CompileText(group, ".JMP L1\nテキスト1\n\n.LAB L1\nテキスト2\n");
  EXPECT_EQ(group.Run(-1), 0);
  // The jump lands on the page break 4:34 and not on the label itself, so the break is executed
  // too. The text of the second line is missing from the log.
  EXPECT_EQ(g_executed, (std::vector<std::string>{"2:15", "4:34", "5:5", "6:1:テキスト2", "6:0"}));
  EXPECT_EQ(group.runEnds, 1);
  EXPECT_EQ(group.current, group.Tail());
}

TEST_F(Run, WithoutPageBreaksEveryNodeRuns) {
  CompileText(group, "あ\n.GRP A\nい\n");
  EXPECT_EQ(group.Run(-1), 0);
  EXPECT_EQ(g_executed.size(), 4u);
}

TEST_F(Run, ResumesAfterAPageBreak) {
  CompileText(group, "あ\n\nい\n\n");
  g_executed.clear();
  EXPECT_EQ(group.Run(1), 0);
  EXPECT_EQ(g_executed, (std::vector<std::string>{"4:1:い", "5:34", "5:0"}));
  // g_CurrentPage stays at the page resumed from, although this run also passes the second page
  // break.
  EXPECT_EQ(g_CurrentPage, 1);

  g_executed.clear();
  EXPECT_EQ(group.Run(2), 0);  // the last page break: only RETURN follows
  EXPECT_EQ(g_executed, (std::vector<std::string>{"5:0"}));
  EXPECT_EQ(g_CurrentPage, 2);

  platform::DebugCapture capture;
  EXPECT_EQ(RunError(group, 3), "test.txt(3): 再開できるページが見つかりません");
  EXPECT_EQ(capture.Text(), "test.txt(3): Runtime Error: 再開できるページが見つかりません\n");
}

TEST_F(Run, PrepareRunResetsThePageAndRecordsTheScript) {
  group.fileName = "data\\scene01.txt";
  g_CurrentPage = 5;
  EXPECT_FALSE(group.PrepareRun());
  EXPECT_EQ(g_CurrentPage, 0);
  EXPECT_TRUE(group.PrepareRun());
  // The history holds the name without folder and extension, in upper case.
  EXPECT_TRUE(g_ScriptHistory.Contains("SCENE01"));
  // With resume set, PrepareRun leaves g_CurrentPage alone; without it the page went back to 0
  // above.
  group.resume = 1;
  g_CurrentPage = 5;
  group.PrepareRun();
  EXPECT_EQ(g_CurrentPage, 5);
}

TEST_F(Run, LabelsNeedAPageBreakInFront) {
  // TOP is the first node, so the jump finds the label but has no page break to land on. The error
  // names the line of the jump, not of the label.
  CompileText(group, ".LAB TOP\n.JMP TOP\n");
  EXPECT_EQ(RunError(group), "test.txt(3): ラベルの直前にページ区切りがありません");

  g_executed.clear();
  TestGroup second;
  CompileText(second, ".JMP TWICE\n\n.LAB twice\n.PST A = 1\n\n.LAB TWICE\n.PST A = 2\n");
  EXPECT_EQ(second.Run(-1), 0);
  EXPECT_EQ(Var("A"), 2);  // the first label wins; the run then falls through to the second
  EXPECT_EQ(g_executed[1], "3:34");
}

TEST_F(Run, MissingLabelIsARuntimeErrorOfTheJumpLine) {
  CompileText(group, "あ\n.JMP FOO\n");
  platform::DebugCapture capture;
  EXPECT_EQ(RunError(group), "test.txt(3): ラベルが見つかりません。[FOO]");
  EXPECT_EQ(capture.Text(), "test.txt(3): Runtime Error: ラベルが見つかりません。[FOO]\n");
  // A reported script error leaves Run without a call of OnRunEnd, unlike the runs that a
  // ScriptException ends.
  EXPECT_EQ(group.runEnds, 0);
}

TEST_F(Run, LongLabelsGiveBoundedTexts) {
  std::string label(3000, 'L');
  CompileText(group, ".JMP " + label + "\n");
  std::string error = RunError(group);
  EXPECT_EQ(error.size(), std::string("test.txt(2): ").size() + 255);
  EXPECT_EQ(error.rfind("test.txt(2): ラベルが見つかりません。[LLLL", 0), 0u);

  // The error's own text holds 1023 bytes and is cut at a character boundary.
  TextScript::ScriptError2 bounded(1, "%s%s", std::string(1022, 'x').c_str(), "ラ");
  // The 1022 bytes leave room for one more, too little for the multi-byte character, which is
  // dropped whole.
  EXPECT_EQ(std::string(bounded.text), std::string(1022, 'x'));
}

TEST_F(Run, Pst) {
  // 4294967295 becomes -1 in 32 bits, so adding 2 gives C = 1.
  CompileText(group, ".PST A = 10\n.PST A - 3\n.PST B + 5\n.PST C = 4294967295\n.PST C + 2\n");
  g_Variables.Clear();  // B then starts from 0 at run time
  EXPECT_EQ(group.Run(-1), 0);
  EXPECT_EQ(Var("A"), 7);
  EXPECT_EQ(Var("B"), 5);
  EXPECT_EQ(Var("C"), 1);
}

TEST_F(Run, PstNeedsANumber) {
  CompileText(group, "あ\n.PST A = B\n");
  g_Variables.Clear();
  EXPECT_EQ(RunError(group), "test.txt(3): 数値を指定してください。");
  EXPECT_EQ(Var("A"), 0);
}

TEST_F(Run, PjpComparesNumbersAndVariables) {
  CompileText(group,
              ".PST X = 3\n.PJP X < 2 NO\n.PJP X = 3 YES\n.PST R = 9\n\n.LAB NO\n.PST R = 1\n.JMP DONE\n\n"
              ".LAB YES\n.PJP 4 > X DONE\n.PST R = 9\n\n.LAB DONE\n");
  EXPECT_EQ(group.Run(-1), 0);
  // X < 2 fails, X = 3 jumps to YES, and 4 > X jumps on to DONE. No assignment to R is executed,
  // as any of them would leave 1 or 9.
  EXPECT_EQ(Var("R"), 0);
  EXPECT_EQ(g_executed.back(), "15:0");
}

TEST_F(Run, ScenePlayChangesNothingAndNeverJumps) {
  CompileText(group, ".PST A = 5\n.PJP A = 0 AWAY\n.PST B = 1\n\n.LAB AWAY\n");
  g_ScenePlayMode = 1;
  EXPECT_EQ(group.Run(-1), 0);
  // A keeps 0, so the condition A = 0 would hold, yet the next logged node is the .PST B right
  // behind the .PJP.
  EXPECT_EQ(Var("A"), 0);
  EXPECT_EQ(g_executed[2], "4:9");
}

TEST_F(Run, RjpPicksByTheGenerator) {
  CompileText(group,
              ".RJP LA\n.RJP LB\n.RJP LC\n\n.LAB LA\n.PST R = 0\n.JMP END\n\n.LAB LB\n.PST R = 1\n"
              ".JMP END\n\n.LAB LC\n.PST R = 2\n\n.LAB END\n");
  std::vector<int> picks;
  for (int i = 0; i < 3; ++i) {
    group.Run(-1);
    picks.push_back(Var("R"));
  }
  // The runs pick LC, LC and LB. They draw from one generator that is not reset in between, so the
  // expected values depend on its starting state and on the number of draws.
  EXPECT_EQ(picks, (std::vector<int>{2, 2, 1}));
}

TEST_F(Run, RjpNeedsExactlyThree) {
  CompileText(group, "あ\n.RJP LA\n.RJP LB\n\n.LAB LA\n\n.LAB LB\n");
  EXPECT_EQ(RunError(group), "test.txt(3): RJP: ジャンプ先を３つ指定してください。");
}

TEST_F(Run, RstAndRsxResetByFirstLetter) {
  for (const char* name : {"AX", "ay", "BX", "CX"}) g_Variables.SetInt(name, 1);
  CompileText(group, ".RST a\n");
  group.Run(-1);
  // The letter ignores case: AX and AY go to 0 while BX and CX keep 1, which adds up to 2.
  EXPECT_EQ(Var("AX") + Var("AY") + Var("BX") + Var("CX"), 2);
  EXPECT_EQ(Var("BX"), 1);

  TestGroup second;
  // RSX is the reverse of RST: it spares the names that begin with B and resets the others.
  CompileText(second, ".RSX B\n.RSP Q\n");
  g_Variables.SetInt("Q", 4);
  second.Run(-1);
  EXPECT_EQ(Var("BX"), 1);
  EXPECT_EQ(Var("CX"), 0);
  EXPECT_EQ(Var("Q"), 0);
}

TEST_F(Run, ClmPassesOverItsBlock) {
  CompileText(group, ".CLM 注\n.CLM 注\n.GRP A\n");
  group.Run(-1);
  // Two .CLM lines in a row form one block. Only its first node is executed, then the run goes on
  // at .GRP.
  EXPECT_EQ(g_executed, (std::vector<std::string>{"2:12", "4:2", "4:0"}));
}

struct ExceptionCase {
  int code;
  int result;
  bool snapshot;
};

class RunExceptions : public Run, public ::testing::WithParamInterface<ExceptionCase> {};

TEST_P(RunExceptions, EndTheRunWithTheirResult) {
  const ExceptionCase& c = GetParam();
  CompileText(group, ".PST V = 7\n.SFS W9\n.SFS E" + std::to_string(c.code) + "\n.PST V = 8\n");
  EXPECT_EQ(group.Run(-1), c.result);
  EXPECT_EQ(Var("V"), 7);
  EXPECT_EQ(group.runEnds, 1);
  const VarEntry* saved = g_VariableSnapshot.Find(0, "V");
  EXPECT_EQ(saved != nullptr, c.snapshot);
  if (saved) {
    EXPECT_EQ(saved->value.number, 7);
  }
}

// Codes 0 and 1 give the result code + 1 and leave a snapshot of the variables. Codes 2 and 3 give
// 0, like a normal end, and leave no snapshot.
INSTANTIATE_TEST_SUITE_P(Codes, RunExceptions,
                         ::testing::Values(ExceptionCase{0, 1, true}, ExceptionCase{1, 2, true},
                                           ExceptionCase{2, 0, false}, ExceptionCase{3, 0, false}));

TEST_F(Run, ExceptionHandleEndsTheRunAndAnErrorIsReported) {
  CompileText(group, ".SFS H0\n.PST V = 1\n");
  platform::DebugCapture capture;
  EXPECT_EQ(group.Run(-1), 0);
  // Run swallows an ExceptionHandle thrown by a command. Type 0 is written out with the source and
  // line of the throw, not of the script, while type 1 below ends the run silently.
  EXPECT_EQ(capture.Text(), "sound(12): broken\n");
  EXPECT_EQ(group.runEnds, 1);
  EXPECT_EQ(Var("V"), 0);

  TestGroup quit;
  CompileText(quit, ".SFS H1\n");
  capture.Clear();
  EXPECT_EQ(quit.Run(-1), 0);
  EXPECT_EQ(capture.Text(), "");
}

TEST_F(Run, ScriptErrorOfACommandNamesItsNode) {
  CompileText(group, "あ\n\n.SFS S4\n");
  platform::DebugCapture capture;
  EXPECT_EQ(RunError(group), "test.txt(4): 0004: ラベルが定義されていません");
  EXPECT_EQ(capture.Text(), "test.txt(4): Runtime Error: 0004: ラベルが定義されていません\n");
}

TEST_F(Run, WaitActIsSteppedUntilItEnds) {
  // The first hook counts frames and the second asks for a skip. It is true at one frame count
  // only, so a single skip is logged, and the wait still takes its 3 frames.
  TextScript::SetRunLoopHooks({[] { ++g_frames; }, [] { return g_frames == 1; }});
  CompileText(group, ".SFS W3\n.GRP A\n");
  EXPECT_EQ(group.Run(-1), 0);
  EXPECT_EQ(g_frames, 3);
  EXPECT_EQ(g_executed, (std::vector<std::string>{"2:21", "skip", "3:2", "3:0"}));
  EXPECT_EQ(group.waitAct, nullptr);
}

TEST_F(Run, ScriptExceptionFromAWaitFreesTheWaitAct) {
  TextScript::SetRunLoopHooks({[] {
                                 // The throw comes in the second frame of a 5-step wait, so the
                                 // ACT is still alive when the run ends.
                                 if (++g_frames == 2) throw ScriptException{1};
                               },
                               nullptr});
  CompileText(group, ".PST V = 3\n.SFS W5\n.PST V = 4\n");
  EXPECT_EQ(group.Run(-1), 2);
  EXPECT_EQ(group.waitAct, nullptr);
  EXPECT_EQ(g_VariableSnapshot.Find(0, "V")->value.number, 3);
  // All records except those of the slots must be back in the free list; a wait ACT that was not
  // freed would make the count one short.
  int freeRecords = 0;
  for (ACT* act = g_FreeACT; act; act = act->next) ++freeRecords;
  EXPECT_EQ(freeRecords, kACTRecordCount - kACTSlotCount);
}

}  // namespace
}  // namespace textscript_test
