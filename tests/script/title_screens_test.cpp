/*
 * Plays the logo, ending, manual and title screens to their end under a harness that feeds input
 * at chosen steps and calls back at every step. The callbacks sample sprite levels, pixels or
 * sprite visibility while a screen's own loop runs, and the checks follow once it returns. Fades
 * are compared as sequences of levels, with the durations split off so that timing can be checked
 * with some tolerance. Step numbers run on across screens in one test, so a test that runs a
 * screen repeatedly counts from the current step.
 */
#include "script/title_screens.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/game_hooks.h"
#include "app/shell_state.h"
#include "dxdraw/screen_surface.h"
#include "script/game_state.h"
#include "script/system_data.h"
#include "sound/sound.h"
#include "support/game_harness.h"

namespace {

using support::GameHarness;
using support::ScreenSprites;

// Consecutive equal values folded into one, with how many steps each lasted.
struct LevelRun {
  int value, steps;
  bool operator==(const LevelRun&) const = default;
};
// Levels 0, 0, 4, 4, 4 become {0, 2} and {4, 3}.
std::vector<LevelRun> Fold(const std::vector<int>& values) {
  std::vector<LevelRun> runs;
  for (int v : values) {
    if (!runs.empty() && runs.back().value == v) ++runs.back().steps;
    else runs.push_back({v, 1});
  }
  return runs;
}
std::vector<int> Values(const std::vector<LevelRun>& runs) {
  std::vector<int> values;
  for (const LevelRun& r : runs) values.push_back(r.value);
  return values;
}
// The end value is added after the loop, so it appears exactly once even when the step doesn't
// divide the distance: from 0 to 255 by 4 gives 0, 4, ... 252, 255. The step must not be zero and
// should point toward the end.
std::vector<int> Ramp(int from, int to, int step) {
  std::vector<int> values;
  for (int v = from; step > 0 ? v < to : v > to; v += step) values.push_back(v);
  values.push_back(to);
  return values;
}
// A value shared at the seam is kept once, because folding would also merge it: a rise to 255 and
// a fall from 255 have a single 255 between them. Both lists must be non-empty.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin() + (a.back() == b.front() ? 1 : 0), b.end());
  return a;
}

class ScreensTest : public ::testing::Test {
 protected:
  // The level of the screen's last sprite at every step.
  void RecordLevels() {
    h_.EveryStep([this](int) {
      std::vector<DxDraw::DxSprite*> sprites = ScreenSprites();
      // -1 stands for no sprite at all, which keeps it apart from a sprite at level 0.
      levels_.push_back(sprites.empty() ? -1 : sprites.back()->params.level);
    });
  }
  GameHarness h_;
  std::vector<int> levels_;
};

TEST_F(ScreensTest, TheLogoFadesInHoldsFiveSecondsAndFadesOut) {
  h_.WritePicture("brand.png", 64, 32, 0xFFFFFF);
  RecordLevels();
  ShowBrandLogo();
  std::vector<LevelRun> runs = Fold(levels_);
  EXPECT_EQ(Values(runs), Join(Ramp(0, 255, 4), Ramp(255, 0, -4)));
  // 5000 ms of 16 ms steps at full level between the two fades.
  for (const LevelRun& r : runs) {
    if (r.value == 255) {
      // The hold is about 312 steps, and the extra 2 allow for the steps at which the fades
      // themselves stand at 255.
      EXPECT_NEAR(r.steps, 2 + 5000 / GameHarness::kMsPerStep, 2);
    }
  }
  EXPECT_TRUE(ScreenSprites().empty());
}

TEST_F(ScreensTest, AClickDuringTheLogosFadesCutsThemShort) {
  h_.WritePicture("brand.png", 64, 32, 0xFFFFFF);
  RecordLevels();
  h_.Input().Click(3);
  ShowBrandLogo();
  std::vector<int> values = Values(Fold(levels_));
  ASSERT_GE(values.size(), 4u);
  // The click at step 3 makes the level jump from 8 straight to 255 instead of going on to 12.
  EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 4), (std::vector<int>{0, 4, 8, 255}));
}

TEST_F(ScreensTest, AnEndingOfNoPagesReturnsAtOnce) {
  g_EndingPageCount = 0;
  RunEnding();
  // Not even one step is run, so no frame is waited for.
  EXPECT_EQ(h_.Input().steps(), 0);
}

TEST_F(ScreensTest, TheEndingHoldsTheLastPage20SecondsAndFadesTheMusicOut) {
  g_EndingPageCount = 2;
  h_.WritePicture("ed01.png", 800, 600, 0x102030);
  h_.WritePicture("ed02.png", 800, 600, 0x405060);
  h_.WriteSound("bgm/end.ogg", 1000);
  int id = PlayStream(g_SoundArchive, "bgm/end.ogg", 0, true, 4096, 0, 0);
  ASSERT_GE(id, 0);
  RecordLevels();
  RunEnding();
  std::vector<LevelRun> runs = Fold(levels_);
  // A page goes up 0, 16, ... 240, 255 and down 255, 239, ... 15, 0.
  std::vector<int> page = Join(Ramp(0, 255, 16), Ramp(255, 0, -16));
  std::vector<int> both = page;
  // The second page starts at the 0 where the first one ended. Folding merges the two, so its
  // first value is left out.
  both.insert(both.end(), page.begin() + 1, page.end());
  // The music fade steps frames after the last page with the sprite at 0.
  ASSERT_EQ(Values(runs), both);
  std::vector<int> holds;
  for (const LevelRun& r : runs)
    if (r.value == 255) holds.push_back(r.steps);
  ASSERT_EQ(holds.size(), 2u);
  // The first page stays about 312 steps and the last about 1250.
  EXPECT_NEAR(holds[0], 5000 / GameHarness::kMsPerStep, 3);
  EXPECT_NEAR(holds[1], 20000 / GameHarness::kMsPerStep, 3);
  // The final run at level 0 covers the music's fade-out of some 4000 ms, about 250 steps. The
  // wide tolerance leaves room for the fade's own step size.
  EXPECT_NEAR(runs.back().steps, 4000 / GameHarness::kMsPerStep, 45);
  EXPECT_FALSE(IsStreamPlaying(id));
  EXPECT_TRUE(ScreenSprites().empty());
}

TEST_F(ScreensTest, TheManualWrapsAroundItsFourPagesAndTheRightButtonCloses) {
  const std::uint32_t colours[] = {0x110000, 0x220000, 0x330000, 0x440000};
  for (int i = 0; i < 4; ++i) h_.WritePicture("title/rm_base" + std::to_string(i + 1) + ".png", 800, 600, colours[i]);
  h_.WritePicture("title/rm_parts.png", 112, 168, 0x00FF00);
  std::vector<std::uint32_t> pages;
  h_.EveryStep([&](int) {
    // One pixel near the corner identifies the page, since each page is a single colour. It is
    // noted only when it changes.
    std::uint32_t pixel = h_.ScreenPixel(10, 10);
    if (pages.empty() || pages.back() != pixel) pages.push_back(pixel);
  });
  // previous (585, 557) from page 1, then next twice, then the right button.
  h_.Input().Pointer(2, 585, 557).Click(3).Pointer(6, 660, 557).Click(7).Click(10).Click(14, 1);
  ManualScreen();
  // Going back from page 1 wraps to 4, the next click wraps forward to 1, and the last one reaches
  // 2.
  EXPECT_EQ(pages, (std::vector<std::uint32_t>{colours[0], colours[3], colours[0], colours[1]}));
  EXPECT_TRUE(ScreenSprites().empty());
}

class TitleTest : public ScreensTest {
 protected:
  void SetUp() override {
    g_TitleMenuPos = {500, 200};
    g_TitleBgm = "title";
    // The picture holds the 800 by 600 background with the button looks beneath it, which is why
    // it is 1176 high.
    h_.WritePicture("title/title.png", 800, 1176, 0x808080);
    h_.WriteSound("bgm/title.ogg", 1000);
  }
  // The middle of title button i.
  static void Point(support::InputFeed& feed, int step, int button) {
    // Buttons are 248 by 40 and 48 apart, so half of each size gives the middle: button 1 is at
    // (624, 268) with the menu at (500, 200).
    feed.Pointer(step, g_TitleMenuPos.x + 124, g_TitleMenuPos.y + 48 * button + 20);
  }
};

TEST_F(TitleTest, ButtonsFadeInAtTheirPlacesAndExitFadesOut) {
  std::vector<RECT> places;
  h_.EveryStep([&](int) {
    std::vector<DxDraw::DxSprite*> sprites = ScreenSprites();
    levels_.push_back(sprites.empty() ? -1 : static_cast<int>(sprites.back()->params.level));
    // The rectangles are taken once, from the first step that has sprites, while levels are
    // recorded throughout.
    if (!places.empty()) return;
    for (DxDraw::DxSprite* sprite : sprites) {
      RECT rect;
      sprite->GetDrawRect(g_Screen, &rect);
      places.push_back(rect);
    }
  });
  // The fade-in takes 255 / 17 = 15 increments, so by step 20 the menu is fully visible and the
  // click does not cut into the ramp.
  Point(h_.Input(), 20, 5);
  h_.Input().Click(21);
  EXPECT_EQ(TitleScreen(), 0);
  // The background comes first and the six buttons follow in order, hence the i + 1 below.
  ASSERT_EQ(places.size(), 7u);
  EXPECT_EQ(places[0].right - places[0].left, 800);
  EXPECT_EQ(places[0].bottom - places[0].top, 600);
  for (int i = 0; i < 6; ++i) {
    const RECT& rect = places[i + 1];
    EXPECT_EQ(rect.left, 500);
    EXPECT_EQ(rect.top, 200 + 48 * i);
    EXPECT_EQ(rect.right - rect.left, 248);
    EXPECT_EQ(rect.bottom - rect.top, 40);
  }
  EXPECT_EQ(Values(Fold(levels_)), Join(Ramp(0, 255, 17), Ramp(255, 0, -17)));
  EXPECT_TRUE(ScreenSprites().empty());
  EXPECT_FALSE(IsStreamPlaying(GetStreamId(0)));
}

TEST_F(TitleTest, AHoveredButtonShowsItsHoverLook) {
  int hoverTop = -1, otherTop = -1;
  h_.EveryStep([&](int step) {
    // Step 25 lies between the pointer's arrival on button 1 and its move to button 5.
    if (step != 25) return;
    std::vector<DxDraw::DxSprite*> sprites = ScreenSprites();
    hoverTop = sprites[2]->frame.source.top;
    otherTop = sprites[3]->frame.source.top;
  });
  Point(h_.Input(), 20, 1);
  Point(h_.Input(), 30, 5);
  h_.Input().Click(31);
  EXPECT_EQ(TitleScreen(), 0);
  // The values fit normal looks at 608 + 48 * i and hover looks 288 lower: button 2 is at 704, and
  // hovered button 1 is at 656 + 288 = 944.
  EXPECT_EQ(hoverTop, 944);
  EXPECT_EQ(otherTop, 704);
}

TEST_F(TitleTest, NewGameAsksAboutThePrologueOnlyWhenItMayBeSkipped) {
  ASSERT_FALSE(IsPrologueSkippable());
  // Set to 1 beforehand so that the check below proves the title clears it when no question is
  // asked.
  g_SkipPrologue = 1;
  Point(h_.Input(), 20, 1);
  h_.Input().Click(21);
  EXPECT_EQ(TitleScreen(), 1);
  EXPECT_EQ(g_SkipPrologue, 0);
  EXPECT_TRUE(h_.Boxes().Boxes().empty());
}

TEST_F(TitleTest, OnceThePrologueMayBeSkippedNewGameAsksAndKeepsTheAnswer) {
  SetPrologueSkippable();
  for (auto [answerAt, skip] : {std::pair{POINT{320, 200}, 1}, std::pair{POINT{420, 200}, 0}}) {
    SCOPED_TRACE(skip);
    int start = h_.Input().steps();
    Point(h_.Input(), start + 20, 1);
    h_.Input().Click(start + 21).Pointer(start + 30, answerAt.x, answerAt.y).Click(start + 31);
    // -1 is neither answer, so a value left by the previous round can't pass for the new one.
    g_SkipPrologue = -1;
    EXPECT_EQ(TitleScreen(), 1);
    EXPECT_EQ(g_SkipPrologue, skip);
  }
}

TEST_F(TitleTest, TheLoadDialogGivesTheIndexPlusTwoAndACancelStaysOnTheTitle) {
  // The dialog is first cancelled with -1, then gives 4, which the title returns as 4 + 2 = 6. The
  // second click needs no pointer move, because the pointer still rests on the load button.
  std::vector<int> answers = {-1, 4};
  std::vector<int> modes;
  g_GameHooks.openSaveLoadDialog = [&](int mode) {
    modes.push_back(mode);
    int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  };
  Point(h_.Input(), 20, 2);
  h_.Input().Click(21).Click(30);
  EXPECT_EQ(TitleScreen(), 6);
  EXPECT_EQ(modes, (std::vector<int>{1, 1}));
  // The hook refers to local variables of this test, so it must be removed before they go out of
  // scope.
  ResetGameHooks();
}

// The configuration and extra menus lay their buttons over the title picture; the manual
// covers all of it.
TEST_F(TitleTest, TheSubMenusHideOnlyTheTitlesButtonsAndTheManualHidesItAll) {
  for (int i = 0; i < 4; ++i) h_.WritePicture("title/rm_base" + std::to_string(i + 1) + ".png", 800, 600, 0x110000);
  h_.WritePicture("title/rm_parts.png", 112, 168, 0x00FF00);
  h_.WriteScriptFile("config.xml", "<?xml version=\"1.0\"?><system/>");
  struct Case {
    int button;
    bool backgroundShown;
  };
  for (Case c : {Case{3, true}, Case{4, true}, Case{0, false}}) {
    SCOPED_TRACE(c.button);
    int start = h_.Input().steps();
    std::vector<bool> shown;
    h_.EveryStep([&](int step) {
      // Step 30 falls after the click that opens the submenu and before the right click at 35 that
      // closes it.
      if (step != start + 30) return;
      std::vector<DxDraw::DxSprite*> sprites = ScreenSprites();
      // The title's own seven sprites come first in the list, and the limit keeps a submenu's
      // sprites out of the comparison.
      for (int i = 0; i < 7 && i < static_cast<int>(sprites.size()); ++i) shown.push_back(sprites[i]->IsShown());
    });
    Point(h_.Input(), start + 20, c.button);
    h_.Input().Click(start + 21).Click(start + 35, 1);
    Point(h_.Input(), start + 40, 5);
    h_.Input().Click(start + 45);
    EXPECT_EQ(TitleScreen(), 0);
    std::vector<bool> expected(7, false);
    expected[0] = c.backgroundShown;
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(ScreenSprites().empty());
  }
}

TEST_F(TitleTest, AMenuRequestBecomesTheTitlesResult) {
  struct Case {
    int request;
    int result;
  };
  // No button is pressed, so the request alone ends the title. A load request gives the slot plus
  // two, here 11, the same form as a choice in the load dialog.
  for (Case c : {Case{1, -1}, Case{2, 9 + 2}, Case{3, -1}}) {
    SCOPED_TRACE(c.request);
    g_LoadRequestSlot = 9;
    int start = h_.Input().steps();
    h_.EveryStep([&](int step) {
      if (step == start + 30) g_MenuRequest = c.request;
    });
    EXPECT_EQ(TitleScreen(), c.result);
    EXPECT_TRUE(ScreenSprites().empty());
  }
}

// The fade-out after a choice is still the title's: a menu request there is its result too.
TEST_F(TitleTest, AMenuRequestDuringTheFadeOutIsServedByTheTitle) {
  struct Case {
    int request;
    int result;
  };
  // Request 3 leaves the exit's own result of 0 standing, whereas without a choice it gave -1.
  for (Case c : {Case{1, -1}, Case{2, 9 + 2}, Case{3, 0}}) {
    SCOPED_TRACE(c.request);
    g_LoadRequestSlot = 9;
    int start = h_.Input().steps();
    h_.EveryStep([&](int step) {
      // The exit click comes at step 21 and the fade-out needs 15 increments, so step 25 is in the
      // middle of it.
      if (step == start + 25) g_MenuRequest = c.request;
    });
    Point(h_.Input(), start + 20, 5);
    h_.Input().Click(start + 21);
    // -2 is not among the expected results, so a throw can't be mistaken for a valid return.
    int result = -2;
    EXPECT_NO_THROW(result = TitleScreen());
    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(ScreenSprites().empty());
    EXPECT_FALSE(IsStreamPlaying(GetStreamId(0)));
  }
}

}  // namespace
