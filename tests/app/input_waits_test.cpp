/*
 * Checks when the input waits return, with which bits and after how many frame steps. An InputFeed
 * applies key and button changes at numbered steps, with 10 ms on the clock for a step, so a test
 * lists the changes first and then makes one blocking wait. The step count afterwards shows where
 * the wait stopped.
 */
#include "app/input_waits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/frame.h"
#include "app/input_state.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/tasks.h"
#include "dxdraw/screen_surface.h"
#include "foundation/act.h"
#include "foundation/exception.h"
#include "platform/input.h"
#include "support/input_feed.h"
#include "support/screen_stub.h"
#include "support/shell_frames.h"
#include "textscript/run_state.h"

namespace {

using platform::dik::kLeftShift;
using platform::dik::kReturn;

class InputWaitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::BeginShellFrames();
    g_RootGroup = &root_;
    g_Screen = &screen_;
    feed_ = std::make_unique<support::InputFeed>(&clock_, 10);
  }
  // The feed holds a pointer to clock_ and goes before the shell frames end. The globals are
  // cleared because root_ and screen_ die with the fixture.
  void TearDown() override {
    feed_.reset();
    support::EndShellFrames();
    g_RootGroup = nullptr;
    g_Screen = nullptr;
  }
  platform::ManualClock clock_{1000};
  DrawGroup root_;
  support::ScreenStub screen_;
  std::unique_ptr<support::InputFeed> feed_;
};

// result is the returned word without INPUT_CHAR, 0 when the limit ran out; steps is the feed's
// count at that moment.
struct WaitCase {
  const char* name;
  std::function<void(support::InputFeed&)> input;
  std::function<std::uint32_t()> wait;
  std::uint32_t result;
  int steps;
};

TEST_F(InputWaitsTest, StopsAsTheFlagsSay) {
  const WaitCase cases[] = {
      {"30 frames, flags 0, a press does not stop it", [](auto& f) { f.TapKey(3, kReturn); },
       [] { return WaitInput(30, 0); }, 0, 30},
      {"30 frames, press stops", [](auto& f) { f.TapKey(3, kReturn); }, [] { return WaitInput(30, 1); },
       INPUT_ENTER, 3},
      {"30 frames, hold stops", [](auto& f) { f.Key(4, kLeftShift, true); }, [] { return WaitInput(30, 2); },
       INPUT_SHIFT_L, 4},
      {"no limit, flags 0 stops on a press without a release wait",
       [](auto& f) { f.Key(2, kReturn, true).Key(9, kReturn, false); }, [] { return WaitInput(0, 0); },
       INPUT_ENTER, 2},
      {"no limit, flag 1 waits for the release",
       [](auto& f) { f.Key(2, kReturn, true).Key(9, kReturn, false); }, [] { return WaitInput(0, 1); },
       INPUT_ENTER, 9},
      {"no limit, a hold ends without a release wait",
       [](auto& f) { f.Key(5, kLeftShift, true); }, [] { return WaitInput(0, 3); }, INPUT_SHIFT_L, 5},
      {"100 ms, Shift held", [](auto& f) { f.Key(2, kLeftShift, true); },
       [] { return WaitInputTimeout(100, 2); }, INPUT_SHIFT_L, 2},
      {"100 ms run out at 10 ms a step", [](auto&) {}, [] { return WaitInputTimeout(100, 3); }, 0, 10},
      {"right button pressed with flag 1", [](auto& f) { f.Click(3, 1); }, [] { return WaitInput(10, 1); },
       INPUT_MOUSE_R, 3},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new feed, so its steps count from 0 again and no leftover change of the
    // last case is applied.
    TearDown();
    SetUp();
    c.input(*feed_);
    std::uint32_t bits = c.wait();
    EXPECT_EQ(bits & ~INPUT_CHAR, c.result);
    EXPECT_EQ(feed_->steps(), c.steps);
  }
}

TEST_F(InputWaitsTest, AKeyHeldBeforeTheWaitIsNoPress) {
  platform::SetKeyDown(kReturn, true);
  RunFrame();  // the press is seen before the wait
  // RunFrame was step 1, so steps 3, 6 and 8 are the 2nd, 5th and 7th of the wait. Letting go of
  // the old press at step 3 must not end it.
  feed_->Key(3, kReturn, false).Key(6, kReturn, true).Key(8, kReturn, false);
  int before = feed_->steps();
  EXPECT_EQ(WaitInput(0, 1), INPUT_ENTER);
  EXPECT_EQ(feed_->steps() - before, 7);  // pressed at the 5th step of the wait, released at the 7th
}

TEST_F(InputWaitsTest, PressesDuringTheWaitStayInThePressedWord) {
  feed_->TapKey(2, platform::dik::kEscape).Click(5, 0);
  EXPECT_EQ(WaitInput(8, 0), 0u);
  // The wait returned 0 at its limit, but the presses of steps 2 and 5 are both kept, though a
  // single build shows a press for one step.
  EXPECT_EQ(g_Input.pressed & (INPUT_ESCAPE | INPUT_MOUSE_L), INPUT_ESCAPE | INPUT_MOUSE_L);
}

// The button is up at step 5, but Shift keeps the wait going until step 8.
TEST_F(InputWaitsTest, ClickWaitsUntilNothingIsHeld) {
  feed_->Key(2, kLeftShift, true).Button(3, 0, true).Button(5, 0, false).Key(8, kLeftShift, false);
  EXPECT_EQ(WaitClick() & INPUT_MOUSE_L, INPUT_MOUSE_L);
  EXPECT_EQ(feed_->steps(), 8);
}

TEST_F(InputWaitsTest, AMenuRequestThrowsThroughAWait) {
  g_MenuRequest = 1;
  // Gives the wait something to return on if no exception comes, so that the test fails instead of
  // hanging.
  feed_->TapKey(3, kReturn);
  EXPECT_THROW(WaitInput(0, 1), ScriptException);
  EXPECT_EQ(g_MenuRequest, 0);
}

}  // namespace
