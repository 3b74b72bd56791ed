// Whole game cycles on the headless harness (new games from the title): what ends a cycle
// with which result, the system data written however it ends, the prologue bit, and the pools
// left empty.
#include "script/game_cycle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/input_state.h"
#include "app/shell_state.h"
#include "foundation/act.h"
#include "foundation/exception.h"
#include "platform/input.h"
#include "script/game_state.h"
#include "script/script_group_app.h"
#include "script/system_data.h"
#include "support/game_harness.h"
#include "textscript/value_node.h"

namespace {

// Counts by walking the linked free list. Only the difference between two calls means anything: an
// equal count before and after a cycle shows that each ACT taken from the list was put back.
int FreeACTCount() {
  int count = 0;
  for (ACT* act = g_FreeACT; act; act = act->next) ++count;
  return count;
}

class GameCycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.WriteEmptyTables();
    game_.PassTitle();
  }

  // Goes through a real file, so loading is covered as well as compiling and running. Each call
  // overwrites main.txt, and an error in the script leaves here as an ExceptionHandle.
  int Cycle(const std::string& scenario) {
    game_.WriteScriptFile("main.txt", scenario);
    return RunGameCycle("main.txt", 0);
  }

  bool SystemDataWritten() { return std::filesystem::exists(game_.Dir() / kSystemDataFile); }

  support::GameHarness game_;
};

TEST_F(GameCycleTest, ARunToTheEndGivesZeroAndLeavesNothingInThePools) {
  // Taken after SetUp has passed the title, so whatever the harness itself holds is the same on
  // both sides of the comparison.
  int freeACTs = FreeACTCount();
  EXPECT_EQ(Cycle(".PST X = 1\nあ\n.VOI V1\n\nい\n"), 0);
  EXPECT_EQ(g_AppNodePool.InUse(), 0u);
  EXPECT_EQ(g_ParamLinkPool.InUse(), 0u);
  EXPECT_EQ(g_ValueNodePool.InUse(), 0u);
  EXPECT_EQ(FreeACTCount(), freeACTs);
  EXPECT_EQ(g_RunningGroup, nullptr);
  EXPECT_TRUE(g_Backlog.empty());
  EXPECT_TRUE(SystemDataWritten());
  EXPECT_TRUE(IsPageRead(0));
}

TEST_F(GameCycleTest, ReprSetsThePrologueBitAfterTheRunHoweverItEnds) {
  struct Case {
    const char* name;
    const char* scenario;
    int request;  // menu request while the first message shows, 0 none
    int result;
  };
  // A load request gives the slot plus two, here 3 + 2 = 5, which keeps it apart from 0 for the
  // end of the script and 1 for an end command.
  const Case cases[] = {
      {"to the end", ".PST REPR = 1\n", 0, 0},
      {"by END", ".PST REPR = 1\n.END1\n", 0, 1},
      {"by a load request", ".PST REPR = 1\nあ\n\nい\n", 2, 5},
      {"REPR 0", ".PST REPR = 0\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSystemData();
    g_LoadRequestSlot = 3;
    bool requested = false;
    game_.EveryStep([&](int) {
      // The hook runs at each step, so the flag keeps it to one request, made on the first step
      // with text showing.
      if (requested || !g_TextOnScreen) return;
      g_MenuRequest = c.request;
      requested = true;
    });
    EXPECT_EQ(Cycle(c.scenario), c.result);
    // The expected bit is derived from the row's name: all rows but "REPR 0" expect it set, so
    // renaming that row changes the test.
    EXPECT_EQ(IsPrologueSkippable(), std::strcmp(c.name, "REPR 0") != 0);
    // The file holds the bit too: a new cycle reads it back.
    ResetSystemData();
    // The hook refers to locals of this pass of the loop and must not outlive them.
    game_.EveryStep(nullptr);
    // An empty scenario cannot set the bit itself, so it can only have come from the file.
    EXPECT_EQ(Cycle(""), 0);
    EXPECT_EQ(IsPrologueSkippable(), std::strcmp(c.name, "REPR 0") != 0);
    // ResetSystemData alone would not separate the cases, because the next cycle would read the
    // bit back from this file.
    std::filesystem::remove(game_.Dir() / kSystemDataFile);
  }
}

TEST_F(GameCycleTest, AQuitEndsTheProgramWithTheSystemDataWritten) {
  game_.EveryStep([](int) {
    if (g_TextOnScreen) platform::SetKeyDown(platform::dik::kF12, true);
  });
  EXPECT_EQ(Cycle("あ\n\nい\n"), 0);
  // The key state lives in the platform layer and not in the cycle, so it has to be released by
  // hand.
  platform::SetKeyDown(platform::dik::kF12, false);
  EXPECT_TRUE(SystemDataWritten());
  EXPECT_EQ(g_RunningGroup, nullptr);
  EXPECT_EQ(g_AppNodePool.InUse(), 0u);
}

TEST_F(GameCycleTest, AnErrorOfTheRunIsThrownAfterTheSystemDataIsWritten) {
  // Forty bytes are too long for a state record's name. The command still compiles and fails only
  // when it runs, after the cycle has begun.
  const std::string scenario = ".GRP " + std::string(40, 'A') + "\n";
  int line = 0;
  {
    // Compiles the same text once to learn which line the command's node carries. The inner scope
    // destroys the probe before the cycle, so that its nodes do not count in the pool check at the
    // end.
    ScriptStateGroup_App probe;
    probe.Compile(scenario, "main.txt");
    line = probe.Head()->line;
  }
  try {
    Cycle(scenario);
    ADD_FAILURE() << "no error";
  } catch (const ExceptionHandle& error) {
    EXPECT_STREQ(error.source, "main.txt");
    EXPECT_EQ(error.line, line);
    EXPECT_EQ(error.type, 0);
  }
  EXPECT_TRUE(SystemDataWritten());
  EXPECT_EQ(g_AppNodePool.InUse(), 0u);
}

TEST_F(GameCycleTest, AnErrorLeavingTheRunDoesNotSetThePrologueBit) {
  ResetSystemData();
  // The first command has already run when the second one throws, so the bit depends on the run
  // returning and not on REPR having been assigned.
  EXPECT_THROW(Cycle(".PST REPR = 1\n.GRP " + std::string(40, 'A') + "\n"), ExceptionHandle);
  EXPECT_TRUE(SystemDataWritten());
  EXPECT_FALSE(IsPrologueSkippable());
}

TEST_F(GameCycleTest, CompileErrorsAndMissingScriptsPassWithoutTouchingTheSystemData) {
  try {
    Cycle(".NOSUCH\n");
    ADD_FAILURE() << "no error";
  } catch (const ExceptionHandle& error) {
    EXPECT_EQ(error.line, 1);
  }
  try {
    RunGameCycle("missing.txt", 0);
    ADD_FAILURE() << "no error";
  } catch (const ExceptionHandle& error) {
    // No scenario line exists to blame here, so source and line are fixed values and the file's
    // name appears only in the message.
    EXPECT_STREQ(error.source, "script/scr_gui");
    EXPECT_EQ(error.line, 3031);
    EXPECT_STREQ(error.message, "Script: file not found 'missing.txt'");
  }
  EXPECT_FALSE(SystemDataWritten());
  EXPECT_EQ(g_RunningGroup, nullptr);
  EXPECT_EQ(g_AppNodePool.InUse(), 0u);
}

TEST_F(GameCycleTest, SkippingThePrologueStartsAtThePageBreakBeforePrsk) {
  struct Case {
    const char* name;
    bool skippable;
    const char* scenario;
    std::size_t firstShown;  // index into the texts below
  };
  const char* texts[] = {"あ", "い"};
  const Case cases[] = {
      {"skipped", true, "あ\n\n.LAB PRSK\nい\n", 1},
      {"no PRSK: from the beginning", true, "あ\n\nい\n", 0},
      {"not offered", false, "あ\n\n.LAB PRSK\nい\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's cycle wrote this file, and reading it back would replace the bit set by
    // hand below.
    std::filesystem::remove(game_.Dir() / kSystemDataFile);
    ResetSystemData();
    if (c.skippable) SetPrologueSkippable();
    game_.PassTitle(c.skippable);
    std::vector<std::string> shown;
    game_.EveryStep([&](int) {
      // The same entry stays newest for many steps, so a text is added only when it differs from
      // the last one. Two equal messages in a row would count as one.
      if (!g_Backlog.empty() && (shown.empty() || shown.back() != g_Backlog.back().text)) shown.push_back(g_Backlog.back().text);
    });
    EXPECT_EQ(Cycle(c.scenario), 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), texts[c.firstShown]);
  }
}

}  // namespace
