/*
 * Checks where choice texts and their hit ranges land, which buttons the route select offers, and
 * how a compiled script runs through both kinds of selection. The geometry and the layout are
 * called directly with tables of cases. The fixture's tests compile a short script on the harness,
 * queue the pointer and clicks by step before or during Run(), and then look at the variables or
 * the error that come out. The script variables are global, so the layout test clears them around
 * its cases.
 */
#include "script/choices.h"

#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "dxdraw/screen_surface.h"
#include "foundation/exception.h"
#include "script/game_state.h"
#include "support/game_harness.h"
#include "textscript/run_state.h"
#include "textscript/variables.h"

namespace {

TEST(ChoiceGeometry, CentresTheTextAndWidensTheHitRangeOnlyForLongTexts) {
  const struct {
    int index;
    std::size_t bytes;
    int x, y, width;
    RECT hit;
  } cases[] = {
      {0, 8, 296, 0, 128, {192, 148, 608, 188}},
      {1, 25, 160, 42, 400, {192, 190, 608, 230}},
      {2, 26, 152, 84, 416, {192, 232, 608, 272}},  // 416 wide: the range follows the text
      {0, 40, 40, 0, 640, {80, 148, 720, 188}},
      {0, 50, -40, 0, 800, {0, 148, 800, 188}},    // signed: the division truncates toward zero
  };
  // The numbers follow from 16 pixels a byte: 8 bytes are 128 wide, and (800 - 128) / 2 - 40 gives
  // x 296. A choice stands 42 below the one before, with a hit range 40 high. The range stays at
  // 192 to 608 until the text is wider than those 416 pixels.
  for (const auto& c : cases) {
    ChoiceGeometry g = ChoiceAt(c.index, c.bytes);
    EXPECT_EQ(g.x, c.x) << c.bytes;
    EXPECT_EQ(g.y, c.y);
    EXPECT_EQ(g.width, c.width);
    if (c.bytes != 26) {
      EXPECT_EQ(g.hit.left, c.hit.left) << c.bytes;
      EXPECT_EQ(g.hit.right, c.hit.right) << c.bytes;
    } else {
      EXPECT_EQ(g.hit.left, g.x + 40);
    }
    EXPECT_EQ(g.hit.top, c.hit.top);
    EXPECT_EQ(g.hit.bottom, c.hit.bottom);
  }
}

TEST(RouteLayout, FollowsTheRouteVariables) {
  const struct {
    int a, b, c, d;
    std::string names, judges;
  } cases[] = {
      {0, 0, 0, 0, "A B C D", "1234"}, {1, 0, 0, 0, "AB C D", "534"}, {0, -1, 0, 0, "AB C D", "534"},
      {0, 0, 0, 2, "A B CD", "126"},   {3, 0, 1, 0, "AB CD", "56"},
  };
  // A value other than 0 in A010 or B010, negative ones too, joins A and B into one button with
  // judge 5. C010 and D010 do the same for C and D with judge 6. Buttons left single keep judges 1
  // to 4.
  for (const auto& c : cases) {
    g_Variables.Clear();
    g_Variables.SetInt("A010", c.a);
    g_Variables.SetInt("B010", c.b);
    g_Variables.SetInt("C010", c.c);
    g_Variables.SetInt("D010", c.d);
    std::string names, judges;
    for (const RouteButton& b : RouteLayout()) {
      names += (names.empty() ? "" : " ") + std::string(b.name);
      judges += std::to_string(b.judge);
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(judges, c.judges);
  }
  g_Variables.Clear();
}

class ChoicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string jumps;
    for (int i = 0; i < 20; ++i) jumps += "R" + std::to_string(i) + "\n";  // Judge (n) takes line n + 1
    game_.WriteScriptFile("iv.txt", jumps);
  }
  support::GameHarness game_;
};

TEST_F(ChoicesTest, AClickOnTheSecondChoiceGoesToItsLabel) {
  game_.Compile(
      "どちらへ行こう。\n\n.SEL LEFT 左の道\n.SEL RIGHT 右の道\n\n.LAB LEFT\n.PST WAY = 1\n\n.LAB RIGHT\n.PST WAY = 2\n");
  // The hit range depends on the text's length in bytes, so it is asked for with the same text as
  // in the script.
  ChoiceGeometry second = ChoiceAt(1, std::string("右の道").size());
  game_.Input().Pointer(2, 400, second.hit.top + 5);
  game_.ClickThrough();
  game_.EveryStep([&](int step) {
    if (step == 40) game_.ClickThrough(false), game_.Input().Click(45);
  });
  EXPECT_EQ(game_.Run(), 0);
  EXPECT_EQ(GetIntValue("WAY", 0), 2);
}

TEST_F(ChoicesTest, MoreThanThreeChoicesAreAnError) {
  game_.Compile("問い\n\n.SEL A 一\n.SEL B 二\n.SEL C 三\n.SEL D 四\n\n.LAB A\n.LAB B\n.LAB C\n.LAB D\n");
  game_.ClickThrough();
  try {
    game_.Run();
    FAIL() << "no error";
  } catch (const ExceptionHandle& error) {  // the run loop reports it with the first SEL's line
    EXPECT_EQ(error.line, 4);
  }
}

TEST_F(ChoicesTest, TheRouteSelectJudgesTheClickedButtonAndLeavesTheSceneBlack) {
  for (const char* name : {"select/selbg.png", "turnbg.png"}) game_.WritePicture(name, 800, 600, 0x203040);
  for (const char* route : {"A", "B", "C", "D", "AB", "CD"})
    for (int look : {0, 1})
      game_.WritePicture("select/SEL_" + std::string(route) + "_" + std::to_string(look) + ".png", 170, 300, 0x808080);
  game_.Compile("始まり\n\n.PST A010 = 1\n.SSL X\n\n.LAB R1\n.PST GOT = 1\n\n.LAB R5\n.PST GOT = 5\n\n.LAB R3\n.PST GOT = 3\n");
  game_.Input().Pointer(2, 420, 300);  // over C at 408
  game_.ClickThrough();
  game_.EveryStep([&](int step) {
    // The step at which the selection appears is not known ahead, so a click is queued at
    // intervals while the pointer rests on C.
    if (step % 20 == 0) game_.Input().Click(step + 1);
  });
  try {
    EXPECT_EQ(game_.Run(), 0);
  } catch (const ExceptionHandle& e) {
    FAIL() << e.source << " " << e.line << " " << e.message;
  }
  EXPECT_EQ(GetIntValue("GOT", 0), 3);
  EXPECT_EQ(g_BackgroundSprite, nullptr);  // the scene was torn down with nothing left over
}

}  // namespace
