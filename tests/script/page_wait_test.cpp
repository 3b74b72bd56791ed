// The page wait on the headless harness: when the player is waited for under skipping and
// automatic reading, the window's buttons, hiding the window, the snapshot and the debug jump.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/cmdline.h"
#include "app/input_state.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/sprite.h"
#include "platform/input.h"
#include "script/game_state.h"
#include "script/message_window.h"
#include "script/save_slots.h"
#include "script/sound_helpers.h"
#include "script/script_group_app.h"
#include "script/system_data.h"
#include "sound/sound.h"
#include "support/game_harness.h"
#include "textscript/run_state.h"
#include "textscript/variables.h"

namespace {

using platform::dik::kEscape;
using platform::dik::kLeftShift;
using platform::dik::kReturn;

// The page-wait cursor is the window's sprite of the system picture's (752, 408) frame.
bool CursorShown() {
  // Step callbacks may run while there is no window, which counts as no cursor.
  if (!g_MessageWindow) return false;
  for (ssView* child = g_MessageWindow->GetFirstChild(); child; child = child->GetNext()) {
    auto* sprite = dynamic_cast<DxDraw::DxSprite*>(child);
    // The top edge matters: the button frames share the left edge 752, with tops from 288 to 384
    // in steps of 24.
    if (sprite && sprite->image == g_SystemImage && sprite->frame.source.left == 752 && sprite->frame.source.top == 408)
      return true;
  }
  return false;
}

// A button is at 128 when dim and 255 when hovered. The window must exist, so callers test
// g_MessageWindow first.
int ButtonLevel(int button) { return g_MessageWindow->buttons[button]->params.level; }

// Screen points inside the five buttons.
constexpr int kButtonX = 770;
// 450 is 10 pixels below the top of the first button at y 440, and 24 is the height of a button,
// so button 4 gives 546, inside 536 to 560.
int ButtonY(int button) { return 450 + 24 * button; }

// Gives each test its own harness with the voice file already written, so that a script may name
// @V001.
class PageWaitTest : public ::testing::Test {
 protected:
  void SetUp() override { game_.WriteSound("voice/V001.ogg", 100); }

  support::GameHarness game_;
};

// Each row runs a two-page script under one mix of modes and records whether the cursor was seen
// before the first page turned, and which modes were left at that moment.
TEST(PageWaitDecisionTest, WhetherThePlayerIsWaitedFor) {
  struct Case {
    const char* name;
    int skip, textSkip1, pageRead, autoMode, autoSpeed;
    bool voiceEnds;                                 // played out from step 8; else stopped at once
    std::function<void(support::InputFeed&)> input;  // for the first page
    bool waited;
    // The values of g_SkipMode and g_AutoMode on the first step that sees page 1.
    int skipAfter, autoAfter;
  };
  auto none = [](support::InputFeed&) {};
  // In the row with speed 1000 the delay is 2000 ms, so the click at step 6, roughly 100 ms in,
  // falls well inside it. In the last row the click at step 4 comes before step 8, while the voice
  // is still playing.
  const Case cases[] = {
      {"no mode", 0, 0, 0, 0, 1, false, none, true, 0, 0},
      {"skip 1, no key: 100 ms and on", 1, 0, 0, 0, 1, false, none, false, 1, 0},
      {"skip 1 over a read page with TextSkip1", 1, 1, 1, 0, 1, false, none, false, 1, 0},
      {"skip 1 stops at an unread page with TextSkip1", 1, 1, 0, 0, 1, false, none, true, 0, 0},
      {"skip 1 stops at a press", 1, 0, 0, 0, 1, false, [](auto& f) { f.TapKey(3, kReturn); }, true, 0, 0},
      {"skip 2 goes on while Shift is held", 2, 0, 0, 0, 1, false, [](auto& f) { f.Key(1, kLeftShift, true); }, false, 2, 0},
      {"skip 2 stops when Shift is up", 2, 0, 0, 0, 1, false, none, true, 0, 0},
      {"auto after the voice, speed 1", 0, 0, 0, 1, 1, true, none, false, 0, 1},
      {"auto with no voice, speed 0", 0, 0, 0, 1, 0, false, none, false, 0, 1},
      {"auto: a click in the delay stops it", 0, 0, 0, 1, 1000, false, [](auto& f) { f.Click(6); }, true, 0, 0},
      {"auto: a click during the voice stops it and the page turns after the delay", 0, 0, 0, 1, 1, true,
       [](auto& f) { f.Click(4); }, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::GameHarness game;
    game.WriteSound("voice/V001.ogg", 100);
    g_GameSettings.TextSkip1 = static_cast<std::uint8_t>(c.textSkip1);
    if (c.pageRead) SetPageRead(1);
    g_AutoSpeed = c.autoSpeed;
    bool waited = false, decided = false;
    int skipAfter = -1, autoAfter = -1, voiceEndStep = 0;
    game.EveryStep([&](int step) {
      if (step == 1) {
        g_SkipMode = c.skip;
        g_AutoMode = c.autoMode;
        // Stream 3 carries the voice. Stopping it at once lets a row test the modes without the
        // voice holding the page.
        if (!c.voiceEnds) StopStream(GetStreamId(3));
      }
      // No audio is pulled here before step 8, which keeps the voice going for the rows that need
      // it.
      if (c.voiceEnds && step >= 8) {
        // The sound thread sees the end of the voice once its play cursor has moved past it.
        game.PullAudio(4410);
        if (!voiceEndStep) voiceEndStep = step;
      }
      // Sampling ends with the first page turn, so a cursor on the second page cannot count as a
      // wait.
      if (!decided) waited |= CursorShown();
      if (!decided && g_CurrentPage == 1) {
        decided = true;
        skipAfter = g_SkipMode;
        autoAfter = g_AutoMode;
        game.ClickThrough();  // later pages
      }
      // A row that waits would never turn its page by itself. By step 80 the cursor has long been
      // recorded, so the clicks no longer affect what is measured.
      if (step == 80) game.ClickThrough();  // a page that waits for the player
      // A menu request makes Run return 1, so a stuck row fails its check instead of hanging the
      // test.
      if (step == 400) g_MenuRequest = 1;     // stuck: leave the run
    });
    c.input(game.Input());
    game.Compile("@V001\nあ\n\nい\n");
    EXPECT_EQ(game.Run(), 0);
    EXPECT_TRUE(decided);
    EXPECT_EQ(waited, c.waited);
    EXPECT_EQ(skipAfter, c.skipAfter);
    EXPECT_EQ(autoAfter, c.autoAfter);
    if (c.voiceEnds && c.autoAfter == 1) {
      EXPECT_GE(game.Input().steps(), voiceEndStep);
    }
  }
}

// The script has no voice, so the delay follows the text directly: speed 100 must give 200 to 299
// ms and speed 600 must give 1200 to 1299 ms. The 100 ms of slack takes in the typing and the 16
// ms steps.
TEST(PageWaitDecisionTest, AutoDelayIsTwiceTheSpeedAfterTheVoice) {
  for (int speed : {100, 600}) {
    SCOPED_TRACE(speed);
    support::GameHarness game;
    g_AutoSpeed = speed;
    std::uint32_t start = 0, end = 0;
    game.EveryStep([&](int step) {
      if (step == 1) {
        g_AutoMode = 1;
        // The time is taken when automatic reading is switched on, so the span also includes the
        // typing of the one character.
        start = game.Clock().Now();
      }
      if (g_CurrentPage == 1 && end == 0) end = game.Clock().Now();
    });
    game.Compile("あ\n\nい\n");
    EXPECT_EQ(game.Run(), 0);
    EXPECT_GE(end - start, static_cast<std::uint32_t>(2 * speed));
    EXPECT_LT(end - start, static_cast<std::uint32_t>(2 * speed + 100));
  }
}

// The click clears g_AutoMode but does not cancel the turn that automatic reading had begun: the
// page turns 2 × 600 = 1200 ms after the click.
TEST(PageWaitDecisionTest, AClickDuringTheVoiceStopsAutoReadingAndTheDelayStillFollows) {
  support::GameHarness game;
  // A far longer voice than in the other tests, so that it is still playing at the click.
  game.WriteSound("voice/V001.ogg", 5000);
  g_AutoSpeed = 600;
  std::uint32_t clickedAt = 0, turnedAt = 0;
  game.EveryStep([&](int step) {
    if (step == 1) g_AutoMode = 1;
    if (step == 4) clickedAt = game.Clock().Now();
    // Zero means not turned yet. It has to be ruled out before the subtraction below, which is
    // unsigned and would wrap.
    if (g_CurrentPage == 1 && turnedAt == 0) turnedAt = game.Clock().Now();
  });
  game.Input().Click(4);
  game.Compile("@V001\nあ\n\nい\n");
  EXPECT_EQ(game.Run(), 0);
  EXPECT_EQ(g_AutoMode, 0);
  // No second click: the page turned after twice the auto delay.
  ASSERT_NE(turnedAt, 0u);
  EXPECT_GE(turnedAt - clickedAt, 1200u);
  EXPECT_LT(turnedAt - clickedAt, 1200u + 100);
}

TEST_F(PageWaitTest, HoveredButtonsLightAndTheAutoButtonStartsReading) {
  int hoveredLevel = 0, otherLevel = 0, leftLevel = 0;
  game_.EveryStep([&](int step) {
    if (!g_MessageWindow) return;
    // Levels are read one step after each pointer move: onto button 2 at step 5, away at step 7.
    // The pointer then returns at step 9 for the click at step 11.
    if (step == 6) hoveredLevel = ButtonLevel(2), otherLevel = ButtonLevel(1);
    if (step == 8) leftLevel = ButtonLevel(2);
  });
  game_.Input().Pointer(5, kButtonX, ButtonY(2)).Pointer(7, 10, 10).Pointer(9, kButtonX, ButtonY(2)).Click(11);
  game_.Compile("あ\n\nい\n\n");
  EXPECT_EQ(game_.Run(), 0);
  EXPECT_EQ(hoveredLevel, 255);
  EXPECT_EQ(otherLevel, 128);
  EXPECT_EQ(leftLevel, 128);
  // Automatic reading went on over the second page without a click.
  EXPECT_EQ(g_Backlog.size(), 2u);
}

// All four inputs bring the window back, but only the left click and Enter turn the page as well.
// Step 30 separates the two outcomes.
TEST(PageWaitHideTest, EscapeHidesTheWindowUntilAClickAndOnlyAPageTurnKeyTurnsThePage) {
  struct Case {
    const char* name;
    std::function<void(support::InputFeed&)> bringBack;  // at step 20
    bool turnsPage;
  };
  const Case cases[] = {
      {"left click", [](auto& f) { f.Click(20); }, true},
      {"Enter", [](auto& f) { f.TapKey(20, kReturn); }, true},
      {"Escape", [](auto& f) { f.TapKey(20, kEscape); }, false},
      {"right click", [](auto& f) { f.Click(20, 1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::GameHarness game;
    bool hidden = false, shownAgain = false;
    int turnedAt = 0;
    game.EveryStep([&](int step) {
      if (!g_MessageWindow) return;
      // Looks only between the Escape at step 5 and the input at step 20 that brings the window
      // back.
      if (step > 6 && step < 20) hidden |= !g_MessageWindow->IsShown();
      // If the page is still waiting here, the input at step 20 only showed the window again, and
      // the clicks from now on let the run finish.
      if (step == 30) {
        shownAgain = g_MessageWindow->IsShown();
        game.ClickThrough();
      }
      // Taken at the first turn, since a page turned by the input itself may end the run before
      // step 30.
      if (!turnedAt && g_CurrentPage == 1) {
        turnedAt = step;
        shownAgain = g_MessageWindow->IsShown();
      }
    });
    game.Input().TapKey(5, kEscape);
    c.bringBack(game.Input());
    game.Compile("あ\n\nい\n");
    EXPECT_EQ(game.Run(), 0);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(shownAgain);
    // A turn before step 30 can only come from the input at step 20; a later one comes from the
    // clicks.
    if (c.turnsPage)
      EXPECT_LT(turnedAt, 30);
    else
      EXPECT_GE(turnedAt, 30);
  }
}

// Shift goes down during the first wait and is never released, so skip mode 2 carries the run over
// the remaining pages without a click.
TEST_F(PageWaitTest, HoldingShiftInAWaitSkipsWhileItIsHeld) {
  int skipAt3 = -1;
  game_.EveryStep([&](int) {
    // Only the first step on page 3 is sampled, three page turns after Shift went down.
    if (g_CurrentPage == 3 && skipAt3 < 0) skipAt3 = g_SkipMode;
  });
  game_.Input().Key(6, kLeftShift, true);
  game_.Compile("あ\n\nい\n\nう\n\nえ\n");
  EXPECT_EQ(game_.Run(), 0);
  EXPECT_EQ(skipAt3, 2);
  EXPECT_EQ(g_Backlog.size(), 4u);
}

TEST_F(PageWaitTest, ThePageBreakCopiesTheVariablesAndSetsThePage) {
  game_.ClickThrough();
  // There are two page breaks, the second with no text before it, so the run ends on page 2. A
  // saved value of 3 would mean that only the first break had copied the variables.
  game_.Compile(".PST A010 = 3\nあ\n\n.PST A010 = 5\n\nい\n");
  EXPECT_EQ(game_.Run(), 0);
  EXPECT_EQ(g_CurrentPage, 2);
  VarEntry* saved = g_VariableSnapshot.Find(0, "A010");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->value.number, 5);  // copied at a page break without text too
  EXPECT_TRUE(IsPageRead(0));
  EXPECT_TRUE(IsPageRead(1));
  EXPECT_FALSE(IsPageRead(2));  // no page break after it
}

// With TextSkip1 on and the page unread, the skip button, number 1, starts out hidden.
TEST_F(PageWaitTest, ChangingTextSkip1DuringTheWaitShowsOrHidesTheSkipButton) {
  g_GameSettings.TextSkip1 = 1;
  bool hiddenFirst = false, shownAfter = false;
  game_.EveryStep([&](int step) {
    if (!g_MessageWindow || g_CurrentPage != 0) return;
    if (step == 5) hiddenFirst = !g_MessageWindow->buttons[1]->IsShown();
    // The new value is announced through its dirty bit. The wait has to show the button and clear
    // the bit without ending, which is looked at two steps later.
    if (step == 6) {
      g_GameSettings.TextSkip1 = 0;
      g_SettingsDirty |= kDirtyTextSkip1;
    }
    if (step == 8) {
      shownAfter = g_MessageWindow->buttons[1]->IsShown();
      game_.ClickThrough();
    }
  });
  game_.Compile("あ\n\nい\n");
  EXPECT_EQ(game_.Run(), 0);
  EXPECT_TRUE(hiddenFirst);
  EXPECT_TRUE(shownAfter);
  EXPECT_EQ(g_SettingsDirty & kDirtyTextSkip1, 0u);
}

TEST_F(PageWaitTest, ADebugJumpGoesToItsLabelFromTheWait) {
  // The level is a global that outlives the harness, so it is put back to 0 after the run.
  g_DebugLevel = 1;
  game_.EveryStep([&](int step) {
    if (step == 3) {
      // The jump is requested while the first page waits. The second text is passed over, so the
      // backlog holds only the first and the one after the label, and the pending flag is cleared.
      std::strcpy(g_RunningGroup->debugJumpLabel, "THERE");
      g_RunningGroup->jumpPending = 1;
    }
    if (step == 4) game_.ClickThrough();
  });
  game_.Compile("あ\n\nい\n\n.LAB THERE\nう\n");
  EXPECT_EQ(game_.Run(), 0);
  g_DebugLevel = 0;
  ASSERT_EQ(g_Backlog.size(), 2u);
  EXPECT_EQ(g_Backlog[1].text, "う");
  EXPECT_EQ(g_RunningGroup->jumpPending, 0u);
}

TEST_F(PageWaitTest, ATitleRequestDuringTheWaitLeavesWithTheCursorGone) {
  bool cursorAtRequest = false;
  game_.EveryStep([&](int step) {
    if (step == 6) {
      // Confirms that the request arrives during a page wait and not while the text is being
      // typed.
      cursorAtRequest = CursorShown();
      g_MenuRequest = 1;
    }
  });
  game_.Compile("@V001\nあ\n\nい\n");
  // Run returns 1 for a menu request, 0 for a script that ends, and a slot index plus 2 for a
  // load.
  EXPECT_EQ(game_.Run(), 1);
  EXPECT_TRUE(cursorAtRequest);
  EXPECT_FALSE(IsStreamPlaying(GetStreamId(3)));
}

TEST_F(PageWaitTest, QuickSaveShowsTheBannerAndQuickLoadLeavesThroughALoadRequest) {
  // The quick save writes into save/, so the folder has to exist before the run.
  std::filesystem::create_directories(game_.Dir() / "save");
  int bannerSteps = 0;
  // Counts the steps on which the banner, known by its source frame, is a child of the screen. Its
  // 2000 ms are 125 steps of 16 ms, so a banner started at step 5 is gone before the quick load at
  // step 200.
  game_.EveryStep([&](int) {
    for (ssView* child = g_Screen->GetFirstChild(); child; child = child->GetNext()) {
      auto* sprite = dynamic_cast<DxDraw::DxSprite*>(child);
      if (sprite && sprite->frame.source.left == 72 && sprite->frame.source.bottom == 282) ++bannerSteps;
    }
  });
  // Quick save, the banner for 2 s, then quick load answered "はい" at (336, 210).
  game_.Input()
      .Pointer(4, kButtonX, ButtonY(3))
      .Click(5)
      .Pointer(200, kButtonX, ButtonY(4))
      .Click(202)
      .Pointer(210, 336, 210)
      .Click(212);
  game_.Compile("あ\n\nい\n");
  int result = game_.Run();
  EXPECT_EQ(FindQuickSaveSlot(), 90);  // slot 91
  EXPECT_EQ(result, 90 + 2);
  EXPECT_GE(bannerSteps, 2000 / 16);
}

TEST_F(PageWaitTest, AFontChangeWhileTypingTypesTheMessageAgain) {
  g_MessageSpeed = 400;  // 40 ms a character
  int clearedAt = 0;
  game_.EveryStep([&](int step) {
    // At step 4, about 64 ms in, only the first characters of the eight have been typed.
    if (step == 4) g_SettingsDirty |= kDirtyFont;
    if (!clearedAt && step > 4 && !(g_SettingsDirty & kDirtyFont)) clearedAt = step;
    // Typing all eight again takes 320 ms, or 20 steps, so the clicks begin only after that.
    if (step == 40) game_.ClickThrough();
  });
  game_.Compile("ああああああああ\n\n");
  EXPECT_EQ(game_.Run(), 0);
  EXPECT_GT(clearedAt, 4);
  // Typed again from its start: eight characters after the change, at 40 ms each.
  EXPECT_GE(game_.Input().steps(), clearedAt + 8 * 40 / 16);
  // Typing a message again must not enter it in the backlog a second time.
  EXPECT_EQ(g_Backlog.size(), 1u);
}

TEST_F(PageWaitTest, AFontChangeDuringTheWaitPrintsTheNewestMessageAgain) {
  bool stillWaiting = false;
  game_.EveryStep([&](int step) {
    if (step == 5) g_SettingsDirty |= kDirtyFont;
    if (step == 8) {
      // The wait has to survive the change: three steps later the dirty bit is cleared and the
      // cursor is up again, with no input from the player.
      stillWaiting = CursorShown() && !(g_SettingsDirty & kDirtyFont);
      game_.ClickThrough();
    }
  });
  game_.Compile("あ\n\n");
  EXPECT_EQ(game_.Run(), 0);
  EXPECT_TRUE(stillWaiting);
}

TEST_F(PageWaitTest, TheCloseNotificationHidesTheWindowAndStopsTheStreams) {
  std::intptr_t closed = 0;
  bool windowShown = true, voicePlays = true;
  game_.EveryStep([&](int step) {
    if (step != 5) return;
    // The effects are read right after the call, in the same step, so they come from Notify itself
    // and not from later steps of the run.
    closed = g_RunningGroup->Notify(ScriptStateGroup_App::kNotifyCloseWindow, 0, 0);
    windowShown = g_MessageWindow->IsShown();
    voicePlays = IsStreamPlaying(GetStreamId(3));
    game_.ClickThrough();
  });
  game_.Compile("@V001\nあ\n\n");
  EXPECT_EQ(game_.Run(), 0);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(windowShown);
  EXPECT_FALSE(voicePlays);
  EXPECT_EQ(g_SoundChannels[3].name, "");
  // An unhandled code returns 0, where the close notification returned 1.
  EXPECT_EQ(g_RunningGroup->Notify(0x4FFF, 0, 0), 0);
}

}  // namespace
