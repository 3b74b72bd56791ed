/*
 * Checks how BuildInputState turns the platform layer's device state into the held, pressed,
 * released and repeat words, the pointer position and the wheel count. A test changes keys,
 * buttons, pointer or focus and then calls Frame, which moves a manual clock and builds once into
 * the fixture's state. Edges depend on the builds before, so the order of device calls and frames
 * matters. Device state and g_CharPending live outside the fixture, which is why SetUp resets
 * them.
 */
#include "app/input_state.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/input.h"

namespace {

namespace dik = platform::dik;

class InputStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetInputDevices();
    platform::SetPointerPosition(100, 100, true);
    g_CharPending = false;
    InitDirectInput(InputConfig{});
    state_ = InputState{};
  }
  // One frame at 60 per second.
  InputState& Frame() {
    // Repeat goes by elapsed time, so the clock has to move before the build; 17 ms is just over a
    // sixtieth of a second.
    clock_.Advance(17);
    BuildInputState(state_);
    return state_;
  }
  platform::ManualClock clock_{1000};
  InputState state_{};
};

TEST_F(InputStateTest, EdgesOfAKeyHeldForOneFrame) {
  platform::SetKeyDown(dik::kReturn, true);
  InputState s = Frame();
  EXPECT_EQ(s.held, INPUT_ENTER);
  EXPECT_EQ(s.pressed, INPUT_ENTER);
  EXPECT_EQ(s.released, 0u);
  s = Frame();
  EXPECT_EQ(s.held, INPUT_ENTER);
  EXPECT_EQ(s.pressed, 0u);
  platform::SetKeyDown(dik::kReturn, false);
  s = Frame();
  EXPECT_EQ(s.held, 0u);
  EXPECT_EQ(s.released, INPUT_ENTER);
  EXPECT_TRUE(IsKeyReleased(dik::kReturn));
  EXPECT_FALSE(IsKeyDown(dik::kReturn));
}

// The press itself fires on frame 1, the first repeat on 1 + 16 = 17, then 21, 25, 29 and 33,
// where the loop ends.
TEST_F(InputStateTest, RepeatFiresFirstThenAfterSixteenStepsThenEveryFourth) {
  platform::SetKeyDown(dik::kReturn, true);
  std::string fired;
  for (int frame = 1; frame <= 33; ++frame) fired += (Frame().repeat & INPUT_ENTER) ? 'x' : '.';
  //         1   5   9   13  17  21  25  29  33
  EXPECT_EQ(fired, "x...............x...x...x...x...x");
}

// The second build comes 2 ms after the first instead of 17, so the repeat word is empty while
// held still shows the key.
TEST_F(InputStateTest, AFrameSoonerThanTheTickSeesNoRepeat) {
  platform::SetKeyDown(dik::kUp, true);
  EXPECT_EQ(Frame().repeat, INPUT_UP);
  clock_.Advance(2);
  BuildInputState(state_);
  EXPECT_EQ(state_.repeat, 0u);
  EXPECT_EQ(state_.held, INPUT_UP);
}

TEST_F(InputStateTest, KeyTable) {
  struct Case {
    std::uint8_t key;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {dik::kUp, INPUT_UP},           {dik::kNumpad8, INPUT_UP},        {dik::kDown, INPUT_DOWN},
      {dik::kNumpad2, INPUT_DOWN},    {dik::kLeft, INPUT_LEFT},         {dik::kNumpad4, INPUT_LEFT},
      {dik::kRight, INPUT_RIGHT},     {dik::kNumpad6, INPUT_RIGHT},     {dik::kReturn, INPUT_ENTER},
      {dik::kNumpadEnter, INPUT_ENTER}, {dik::kEscape, INPUT_ESCAPE},   {dik::kNumpad0, INPUT_ESCAPE},
      {dik::kNumpad1, INPUT_KEYPAD1}, {dik::kNumpad3, INPUT_KEYPAD3},   {dik::kNumpad7, INPUT_SHIFT_L},
      {dik::kLeftShift, INPUT_SHIFT_L}, {dik::kNumpad9, INPUT_SHIFT_R}, {dik::kRightShift, INPUT_SHIFT_R},
      {dik::kF12, INPUT_QUIT},        {dik::kLeftControl, INPUT_CTRL_L}, {dik::kRightControl, INPUT_CTRL_R},
      {dik::kZ, 0},
  };
  // The whole held word is compared, so a key that sets an additional bit fails as well. The
  // release and the extra frame keep each key out of the next case.
  for (const Case& c : cases) {
    platform::SetKeyDown(c.key, true);
    EXPECT_EQ(Frame().held, c.bits) << int(c.key);
    platform::SetKeyDown(c.key, false);
    Frame();
  }
}

TEST_F(InputStateTest, KeypadScancodesMapWhateverTheNumLock) {
  EXPECT_EQ(platform::KeyCodeOfScancode(SDL_SCANCODE_KP_7), dik::kNumpad7);
  EXPECT_EQ(platform::KeyCodeOfScancode(SDL_SCANCODE_KP_ENTER), dik::kNumpadEnter);
  EXPECT_EQ(platform::KeyCodeOfScancode(SDL_SCANCODE_RETURN), dik::kReturn);
  EXPECT_EQ(platform::KeyCodeOfScancode(SDL_SCANCODE_F12), dik::kF12);
  EXPECT_EQ(platform::KeyCodeOfScancode(SDL_SCANCODE_RCTRL), dik::kRightControl);
  EXPECT_EQ(platform::KeyCodeOfScancode(SDL_SCANCODE_UNKNOWN), 0);
}

TEST_F(InputStateTest, MouseBitsOnlyInsideThePicture) {
  platform::SetPointerPosition(300, 200, true);
  platform::SetMouseButton(0, true);
  InputState s = Frame();
  EXPECT_EQ(s.held, INPUT_MOUSE_L);
  EXPECT_EQ(s.mouseX, 300);
  EXPECT_EQ(s.mouseY, 200);
  platform::SetMouseButton(0, false);
  Frame();
  // Over the menu bar (above the picture) and then off the window.
  platform::SetPointerPosition(40, -10, true);
  // Pressed outside the picture, the button gives neither a held nor a pressed bit, and the
  // position stays at the last one inside, 300, 200.
  platform::SetMouseButton(1, true);
  s = Frame();
  EXPECT_EQ(s.held, 0u);
  EXPECT_EQ(s.pressed, 0u);
  EXPECT_EQ(s.mouseX, 300);
  EXPECT_EQ(s.mouseY, 200);
  platform::SetPointerPosition(500, 500, false);
  EXPECT_EQ(Frame().held, 0u);
  // The button is still down from outside, so moving in is enough to make it held; 799, 599 still
  // counts as inside.
  platform::SetPointerPosition(799, 599, true);
  s = Frame();
  EXPECT_EQ(s.held, INPUT_MOUSE_R);
  EXPECT_EQ(s.mouseX, 799);
}

TEST_F(InputStateTest, WheelAndMovementOfThisPoll) {
  platform::AddMouseWheel(-2);
  platform::AddMouseMotion(3, 4);
  // Two notches at 120 units each give -240. The build uses up the sum, so the next one reports 0.
  EXPECT_EQ(Frame().wheel, -240);
  MouseDelta delta;
  GetMouseDelta(delta);
  EXPECT_EQ(delta.x, 3);
  EXPECT_EQ(delta.y, 4);
  EXPECT_EQ(Frame().wheel, 0);
}

TEST_F(InputStateTest, CharacterFlagIsConsumedByOneBuild) {
  g_CharPending = true;
  EXPECT_EQ(Frame().held, INPUT_CHAR);
  EXPECT_EQ(Frame().held, 0u);
}

TEST_F(InputStateTest, NothingIsHeldWithoutFocus) {
  platform::SetKeyDown(dik::kReturn, true);
  EXPECT_EQ(Frame().held, INPUT_ENTER);
  platform::SetInputFocus(false);
  EXPECT_EQ(Frame().released, INPUT_ENTER);
  // No key-up was sent, yet Enter is not held afterwards: losing focus drops the key, and
  // regaining it does not bring the key back.
  platform::SetInputFocus(true);
  EXPECT_EQ(Frame().held, 0u);
}

}  // namespace

namespace {

// Taps shorter than a frame step: a press and release between two builds shows as pressed on
// the first and as released on the next; a release and press while held as released, then pressed.
TEST_F(InputStateTest, TapsBetweenTwoStepsAreNotLost) {
  struct Case {
    const char* name;
    std::function<void(bool)> set;
    std::uint32_t bit;
  };
  const Case cases[] = {
      {"left button", [](bool down) { platform::SetMouseButton(0, down); }, INPUT_MOUSE_L},
      {"Enter", [](bool down) { platform::SetKeyDown(dik::kReturn, down); }, INPUT_ENTER},
  };
  for (const Case& c : cases) {
    // Both changes come before a build, so the press has to be remembered although the key is up
    // again when Frame runs.
    c.set(true);
    c.set(false);
    InputState s = Frame();
    EXPECT_EQ(s.held, c.bit) << c.name;
    EXPECT_EQ(s.pressed, c.bit) << c.name;
    s = Frame();
    EXPECT_EQ(s.held, 0u) << c.name;
    EXPECT_EQ(s.released, c.bit) << c.name;
    EXPECT_EQ(Frame().held | Frame().released, 0u) << c.name;

    c.set(true);
    Frame();
    // The key ends up down, yet this build must show held as 0, or the release would go unseen;
    // the second press appears one build later.
    c.set(false);
    c.set(true);
    s = Frame();
    EXPECT_EQ(s.released, c.bit) << c.name;
    EXPECT_EQ(s.held, 0u) << c.name;
    s = Frame();
    EXPECT_EQ(s.pressed, c.bit) << c.name;
    c.set(false);
    Frame();
  }
}

TEST_F(InputStateTest, WheelNotchesBetweenTwoStepsAreSummed) {
  platform::AddMouseWheel(1);
  platform::AddMouseWheel(1);
  platform::AddMouseWheel(-3);
  EXPECT_EQ(Frame().wheel, -120);
}

}  // namespace
