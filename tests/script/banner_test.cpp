// The banner on the headless harness: it waits for every held input to be released, then for
// its time or a press; and the BGM mode screen.
#include "script/banner.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/shell_state.h"
#include "dxdraw/screen_surface.h"
#include "platform/input.h"
#include "script/game_state.h"
#include "script/sound_helpers.h"
#include "sound/sound.h"
#include "support/game_harness.h"

namespace {

TEST(BannerTest, WaitsForTheReleaseThenTwoSeconds) {
  support::GameHarness game;
  // The button is let go in step 10 but Shift in step 20, so the two seconds may start only at
  // step 20.
  game.Input().Button(1, 0, true).Key(1, platform::dik::kLeftShift, true).Button(10, 0, false).Key(20, platform::dik::kLeftShift, false);
  bool shown = false;
  game.EveryStep([&](int) { shown |= g_Screen->GetFirstChild() != nullptr; });
  ShowBanner("セーブしました", 2000);
  EXPECT_TRUE(shown);
  int steps = game.Input().steps();
  // At 16 ms a step, 2000 ms are 125 steps, so the banner has to end between steps 145 and 148.
  EXPECT_GE(steps, 20 + 2000 / 16);
  EXPECT_LE(steps, 20 + 2000 / 16 + 3);
  EXPECT_EQ(g_Screen->GetFirstChild(), nullptr);
}

TEST(BannerTest, APressEndsTheTimeEarly) {
  support::GameHarness game;
  // Nothing is held at the start, so the time runs at once and the key in step 10 cuts it short,
  // far below the 125 steps of the full time.
  game.Input().TapKey(10, platform::dik::kReturn);
  ShowBanner("セーブしました", 2000);
  EXPECT_LT(game.Input().steps(), 20);
}

TEST(BannerTest, AFontChangeRedrawsAndLeavesTheBitForTheMessageWindow) {
  support::GameHarness game;
  bool clearedMeanwhile = false;
  // The bit is set while the banner is up and has to be gone two steps later, which shows that the
  // banner has taken it. After the return it must be set again, or the message window would miss
  // the font change.
  game.EveryStep([&](int step) {
    if (step == 2) g_SettingsDirty |= kDirtyFont;
    if (step == 4) clearedMeanwhile = (g_SettingsDirty & kDirtyFont) == 0;
  });
  // The right button held from step 1 to 6 keeps the banner in its wait for the release while the
  // font bit is set and looked at. Return then ends it.
  game.Input().Button(1, 1, true).Button(6, 1, false).TapKey(10, platform::dik::kReturn);
  ShowBanner("セーブしました", 2000);
  EXPECT_TRUE(clearedMeanwhile);
  EXPECT_NE(g_SettingsDirty & kDirtyFont, 0u);
}

TEST(BannerTest, TheTextIsCentredAndALongOneStartsAtTheLeft) {
  // The line is 45 bytes wide at 16 pixels a byte, and half of the free width goes to the left:
  // seven double-byte characters are 14 bytes, which gives 31 × 8 = 248. From 45 bytes on the
  // result stays at 0 instead of going negative.
  EXPECT_EQ(BannerTextX("セーブしました"), (45 - 14) * 8);
  EXPECT_EQ(BannerTextX(""), 45 * 8);
  EXPECT_EQ(BannerTextX(std::string(45, 'a').c_str()), 0);
  EXPECT_EQ(BannerTextX(std::string(60, 'a').c_str()), 0);
}

}  // namespace

namespace {

TEST(BgmModeScreenTest, PlaysATrackOnceAndStopsItOnLeaving) {
  support::GameHarness game;
  game.WritePicture("title/bgm_mode.png", 800, 860, 0x102030);
  game.WriteSound("bgm/BGM02.ogg", 1000);
  int firstId = -1, secondId = -1;
  std::string name;
  // The ids are read two steps after the clicks in steps 3 and 7. A restarted track would show up
  // as a different stream id.
  game.EveryStep([&](int step) {
    if (step == 5) firstId = GetStreamId(0);
    if (step == 9) {
      secondId = GetStreamId(0);
      name = g_SoundChannels[0].name;
    }
  });
  // Track 2's row, clicked twice, then the right button.
  game.Input().Pointer(2, 400, 250).Click(3).Click(7).Click(11, 1);
  BgmModeScreen();
  EXPECT_NE(firstId, -1);
  EXPECT_EQ(secondId, firstId);  // the same track goes on
  EXPECT_EQ(name, "BGM02");
  EXPECT_FALSE(IsStreamPlaying(GetStreamId(0)));
  EXPECT_EQ(g_SoundChannels[0].name, "");
  EXPECT_EQ(g_Screen->GetFirstChild(), nullptr);
}

TEST(BgmModeScreenTest, OnlyTheHoveredRowIsLitAtItsPlace) {
  support::GameHarness game;
  game.WritePicture("title/bgm_mode.png", 800, 860, 0x102030);
  // Each row's lit picture where it stands, or (-1, -1) while it is hidden; the background first.
  using Lit = std::vector<std::pair<int, int>>;
  // A hidden row is noted as (-1, -1) whatever its place, so one comparison covers both which row
  // is lit and where it stands.
  auto lit = [] {
    Lit rows;
    for (DxDraw::DxSprite* sprite : support::ScreenSprites()) {
      RECT at;
      sprite->GetBounds(&at);
      rows.emplace_back(sprite->IsShown() ? std::pair{int(at.left), int(at.top)} : std::pair{-1, -1});
    }
    return rows;
  };
  Lit onSecond, onExit;
  game.EveryStep([&](int step) {
    if (step == 4) onSecond = lit();
    if (step == 8) onExit = lit();
  });
  game.Input().Pointer(2, 400, 250).Pointer(6, 740, 550).Click(10, 1);
  BgmModeScreen();
  const std::pair<int, int> off{-1, -1};
  // The pointer at (400, 250) falls on the second row, whose lit picture starts at (100, 225).
  // Once it moves to (740, 550) that row has to go dark again and the exit, last in the list,
  // lights up.
  EXPECT_EQ(onSecond, (Lit{{0, 0}, off, {100, 225}, off, off, off}));
  EXPECT_EQ(onExit, (Lit{{0, 0}, off, off, off, off, {721, 536}}));
}

}  // namespace
