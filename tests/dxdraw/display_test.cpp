/*
 * Runs DxDisplay and the display enumeration against a fake backend and checks where they settle
 * when devices, modes or surfaces fail. A test fills the fake's lists and failure counters, calls
 * Init or SetFullScreen, then compares the settled mode, the fake's state flags and the message
 * box texts. The mode and device tables are globals that outlive a test, and the fixture resets
 * only the chosen device, so a test that depends on a mode list has to supply it.
 */
#include "dxdraw/display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_box.h"

namespace {

using platform::DisplayMode;

// A display backend over a mode list; it records every call and notes any device call made
// while the device is closed.
class FakeDisplayBackend : public platform::DisplayBackend {
 public:
  std::vector<platform::DisplayDevice> devices{{"Primary", "display0"}, {"Second", "display1"}};
  std::vector<DisplayMode> modes;
  bool openFails = false;
  int fullScreenFailures = 0;  // this many switches fail
  int surfaceFailures = 0;     // this many surface creations fail
  bool deviceOpen = false;
  bool fullScreen = false;
  bool surface = false;
  // Stays -1 until an open succeeds; closing the device does not reset it.
  int openedDevice = -1;
  int callsWhileClosed = 0;
  // Holds failed tries as well as the one that worked, in the order they were made.
  std::vector<DisplayMode> fullScreenTries;

  std::vector<platform::DisplayDevice> Devices() override { return devices; }
  // The device index is ignored, so each device offers the same modes.
  std::vector<DisplayMode> Modes(int) override { return modes; }
  bool OpenDevice(int device) override {
    if (openFails) return false;
    deviceOpen = true;
    openedDevice = device;
    return true;
  }
  // Clears only the open flag. The surface and full-screen flags keep their values, so a test can
  // see whether the display undid those itself.
  void CloseDevice() override { deviceOpen = false; }
  bool SetFullScreenMode(const DisplayMode& mode) override {
    NoteDeviceCall();
    // Recorded before the failure check, so that a refused switch can still be seen by the test.
    fullScreenTries.push_back(mode);
    if (fullScreenFailures > 0) {
      // Each refusal uses up one count: with 3 set, three calls fail and a fourth would succeed.
      --fullScreenFailures;
      return false;
    }
    fullScreen = true;
    return true;
  }
  // Not counted as a device call, so going back to a window is allowed with the device closed.
  void SetWindowed() override { fullScreen = false; }
  bool CreatePictureSurface(std::int32_t, std::int32_t) override {
    NoteDeviceCall();
    if (surfaceFailures > 0) {
      --surfaceFailures;
      return false;
    }
    surface = true;
    return true;
  }
  void ReleasePictureSurface() override {
    NoteDeviceCall();
    surface = false;
  }
  void ClearPicture(std::uint32_t) override { NoteDeviceCall(); }

 private:
  void NoteDeviceCall() {
    if (!deviceOpen) ++callsWhileClosed;
  }
};

std::vector<DisplayMode> Modes(std::initializer_list<DisplayMode> list) { return list; }

class DisplayTest : public ::testing::Test {
 protected:
  // The choice is a global; without the reset a device picked in one test would carry over into
  // the next.
  void SetUp() override { g_ChosenDisplayDevice = -1; }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const platform::MessageBoxRequest& box : boxes_.Boxes()) texts.push_back(box.caption + ": " + box.text);
    return texts;
  }
  FakeDisplayBackend backend_;
  platform::MessageBoxRecorder boxes_;
};

TEST_F(DisplayTest, FindDisplayModeLevels) {
  g_DisplayModes = Modes({{800, 600, 16, 60}, {800, 600, 32, 75}, {640, 480, 24, 60}});
  struct Case {
    int w, h, depth, refresh, level;
  };
  // The level tells how much of the request is met: 0 in full, 1 size and depth but not the
  // refresh rate, 2 the size only, 3 not even the size. A refresh of 0 accepts any rate, so
  // 800x600x16 at 0 gives 0 although the list says 60.
  const Case cases[] = {
      {800, 600, 32, 75, 0}, {800, 600, 32, 60, 1}, {800, 600, 24, 60, 2}, {1024, 768, 32, 60, 3},
      {800, 600, 16, 0, 0},  {800, 600, 24, 0, 2},  {1024, 768, 16, 0, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindDisplayMode(c.w, c.h, c.depth, c.refresh), c.level) << c.w << "x" << c.h << "x" << c.depth << "@" << c.refresh;
}

struct FallbackCase {
  const char* name;
  std::vector<DisplayMode> modes;
  int depth;
  bool fullScreen;
  int refresh;
  // What Mode() must return after Init, with the refresh rate as settled and not as listed.
  DisplayMode settled;
  bool windowed;
  std::vector<std::string> boxes;
};

TEST_F(DisplayTest, FallbackTable) {
  const std::string caption = "DirectDraw 初期化: ";
  // An unlisted depth moves on to another: 24 takes 32 before 16, and 16 takes 32 before 24. A
  // missing refresh rate drops to 0, the default, before the depth is looked at. If nothing fits,
  // the display goes to a window, and the number in the box tells the cases apart: 1, 2 and 3 for
  // 16, 32 and 24 asked, 4 for a missing size. When a window was asked for from the start, the
  // same fallbacks happen without a box.
  const FallbackCase cases[] = {
      {"24 asked, 16 and 32 listed", Modes({{800, 600, 16, 60}, {800, 600, 32, 60}}), 24, true, 0,
       {800, 600, 32, 0}, false, {}},
      {"16 asked", Modes({{800, 600, 24, 60}, {800, 600, 32, 60}}), 16, true, 0, {800, 600, 32, 0}, false, {}},
      {"32 asked, only 16", Modes({{800, 600, 16, 60}}), 32, true, 0, {800, 600, 16, 0}, false, {}},
      {"refresh not offered", Modes({{800, 600, 24, 60}}), 24, true, 85, {800, 600, 24, 0}, false,
       {caption + "リフレッシュレートをデフォルトに変更します。"}},
      {"refresh not offered, window", Modes({{800, 600, 24, 60}}), 24, false, 85, {800, 600, 24, 0}, true, {}},
      {"refresh offered", Modes({{800, 600, 24, 60}, {800, 600, 24, 85}}), 24, true, 85, {800, 600, 24, 85},
       false, {}},
      {"no mode of this size", Modes({{640, 480, 24, 60}}), 24, true, 0, {800, 600, 24, 0}, true,
       {caption + "ウィンドウモードに変更します(4)。"}},
      {"no mode of this size, window", Modes({{640, 480, 24, 60}}), 24, false, 0, {800, 600, 24, 0}, true, {}},
      {"depths used up, 24", Modes({{800, 600, 8, 60}}), 24, true, 0, {800, 600, 16, 0}, true,
       {caption + "ウィンドウモードに変更します(3)。"}},
      {"depths used up, 16", Modes({{800, 600, 8, 60}}), 16, true, 0, {800, 600, 24, 0}, true,
       {caption + "ウィンドウモードに変更します(1)。"}},
      {"depths used up, 32", Modes({{800, 600, 8, 60}}), 32, true, 0, {800, 600, 16, 0}, true,
       {caption + "ウィンドウモードに変更します(2)。"}},
      {"depths used up in a window", Modes({{800, 600, 8, 60}}), 24, false, 0, {800, 600, 16, 0}, true, {}},
      {"refresh, then depth", Modes({{800, 600, 32, 60}}), 24, true, 85, {800, 600, 32, 0}, false,
       {caption + "リフレッシュレートをデフォルトに変更します。"}},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder, backend and display for each case keep the boxes and state of one row out of
    // the next.
    platform::MessageBoxRecorder boxes;
    FakeDisplayBackend backend;
    backend.modes = c.modes;
    DxDisplay display;
    // Falling back to a window still counts as success, so the result is 0 in each row.
    EXPECT_EQ(display.Init(&backend, 800, 600, c.depth, c.fullScreen, nullptr, c.refresh), 0);
    EXPECT_EQ(display.Mode(), c.settled);
    EXPECT_EQ(display.IsWindowed(), c.windowed);
    EXPECT_EQ(backend.fullScreen, !c.windowed);
    std::vector<std::string> texts;
    for (const platform::MessageBoxRequest& box : boxes.Boxes()) texts.push_back(box.caption + ": " + box.text);
    EXPECT_EQ(texts, c.boxes);
  }
}

TEST_F(DisplayTest, ChooserPicksTheDeviceAndOutOfRangeTakesTheFirst) {
  backend_.modes = Modes({{800, 600, 24, 60}});
  // Pairs of chooser answer and device opened. With two devices, 2 is the first answer past the
  // end.
  const std::pair<int, int> cases[] = {{1, 1}, {-1, 0}, {2, 0}, {99, 0}};
  for (auto [answer, device] : cases) {
    DxDisplay display;
    // Starts at 0 in each pass, so the later check for 2 also shows that the chooser was asked
    // again.
    int seenCount = 0;
    std::string firstDescription;
    auto chooser = [&](int count, const DisplayDeviceInfo* table) {
      seenCount = count;
      firstDescription = table[0].description;
      return answer;
    };
    ASSERT_EQ(display.Init(&backend_, 800, 600, 24, false, chooser, 0), 0);
    EXPECT_EQ(seenCount, 2);
    EXPECT_EQ(firstDescription, "Primary");
    EXPECT_EQ(backend_.openedDevice, device) << answer;
  }
}

TEST_F(DisplayTest, EnumerationStopsAtTheLimits) {
  backend_.devices.assign(40, platform::DisplayDevice{"d", "n"});
  // The widths run from 800 to 1899, all different, so only the limit can shorten the list, not a
  // merging of equal modes.
  for (int i = 0; i < 1100; ++i) backend_.modes.push_back({800 + i, 600, 24, 60});
  // The chooser answers with the last index it is offered; 31 therefore means that it saw 32 of
  // the 40 devices.
  EXPECT_EQ(EnumDisplayDevices(backend_, [](int count, const DisplayDeviceInfo*) { return count - 1; }), 31);
  EXPECT_EQ(g_DisplayDevices.size(), kMaxDisplayDevices);
  DxDisplay display;
  display.Init(&backend_, 800, 600, 24, false, nullptr, 0);
  EXPECT_EQ(g_DisplayModes.size(), kMaxDisplayModes);
}

TEST_F(DisplayTest, DeviceFailureReportsAndReleases) {
  backend_.openFails = true;
  DxDisplay display;
  EXPECT_NE(display.Init(&backend_, 800, 600, 24, true, nullptr, 0), 0);
  // The mode list is empty and full screen is asked for, yet no fallback box follows the one about
  // the device.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"DirectDraw Initialize: DirectX 7 がインストールされていません。"}));
}

TEST_F(DisplayTest, FullScreenModeFailureTriesOtherDepthsThenGivesAWindow) {
  backend_.modes = Modes({{800, 600, 24, 60}});
  // One failure for each of the three depths, so that no try succeeds.
  backend_.fullScreenFailures = 3;
  DxDisplay display;
  EXPECT_NE(display.Init(&backend_, 800, 600, 24, true, nullptr, 0), 0);
  ASSERT_EQ(backend_.fullScreenTries.size(), 3u);
  // 32 and 16 are tried although the list holds only a 24-bit mode: this fallback follows refused
  // switches, not the list.
  EXPECT_EQ(backend_.fullScreenTries[1].depth, 32);
  EXPECT_EQ(backend_.fullScreenTries[2].depth, 16);
  // After the last failure the mode goes back to the depth asked for and does not stay at 16.
  EXPECT_EQ(display.Mode().depth, 24);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"DirectDraw Initialize: フルスクリーンに設定できませんでした。"}));
  EXPECT_TRUE(display.IsWindowed());
  EXPECT_FALSE(backend_.fullScreen);
  EXPECT_FALSE(backend_.deviceOpen);
}

TEST_F(DisplayTest, SwitchingToFullScreenAndBack) {
  backend_.modes = Modes({{800, 600, 24, 60}});
  DxDisplay display;
  ASSERT_EQ(display.Init(&backend_, 800, 600, 24, false, nullptr, 0), 0);
  display.SetFullScreen(true);
  EXPECT_FALSE(display.IsWindowed());
  EXPECT_TRUE(backend_.fullScreen);
  EXPECT_TRUE(backend_.surface);
  display.SetFullScreen(true);  // nothing when already full screen
  EXPECT_EQ(backend_.fullScreenTries.size(), 1u);
  display.SetFullScreen(false);
  EXPECT_TRUE(display.IsWindowed());
  EXPECT_FALSE(backend_.fullScreen);
  // The surface has to exist again after the change back, or the window would have nothing to draw
  // into.
  EXPECT_TRUE(backend_.surface);
}

TEST_F(DisplayTest, FailedSwitchLeavesAWorkingWindowAndNeverUsesAReleasedDevice) {
  backend_.modes = Modes({{800, 600, 24, 60}});
  DxDisplay display;
  ASSERT_EQ(display.Init(&backend_, 800, 600, 24, false, nullptr, 0), 0);

  backend_.surfaceFailures = 1;  // the full-screen surface fails, which releases everything
  display.SetFullScreen(true);
  EXPECT_TRUE(display.IsWindowed());
  EXPECT_FALSE(backend_.fullScreen);
  // SetFullScreen gives the test no result to check, so the recovery shows in the state: device
  // open and surface present, as after a windowed Init.
  EXPECT_TRUE(backend_.deviceOpen);
  EXPECT_TRUE(backend_.surface);
  // Counts mode, surface and clear calls made between the release and the reopening; one call in
  // the wrong order would make it nonzero.
  EXPECT_EQ(backend_.callsWhileClosed, 0);

  backend_.fullScreenFailures = 3;  // the mode cannot be set at all
  display.SetFullScreen(true);
  EXPECT_TRUE(display.IsWindowed());
  EXPECT_TRUE(backend_.surface);
  EXPECT_EQ(backend_.callsWhileClosed, 0);
  // The recorder is not emptied between the two switches, so both failures appear in order, and
  // reopening as a window adds no box of its own.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"DirectDraw Initialize: CreateSurface FAILED",
                                               "DirectDraw Initialize: フルスクリーンに設定できませんでした。"}));
}

TEST_F(DisplayTest, PauseResumeClearAndRelease) {
  backend_.modes = Modes({{800, 600, 24, 60}});
  DxDisplay display;
  ASSERT_EQ(display.Init(&backend_, 800, 600, 24, true, nullptr, 0), 0);
  EXPECT_EQ(display.PresentFlag(), 1u);
  display.Pause();
  EXPECT_TRUE(display.IsPaused());
  display.Resume();
  EXPECT_FALSE(display.IsPaused());
  display.ClearBackBuffer(0);
  // Leaves full screen only; the device and surface are still there for ReleaseAll to drop.
  display.RestoreDisplayMode();
  EXPECT_FALSE(backend_.fullScreen);
  display.ReleaseAll();
  EXPECT_FALSE(backend_.deviceOpen);
  EXPECT_FALSE(backend_.surface);
  // Clearing after the release must do nothing. The count also covers ReleaseAll itself, which has
  // to release the surface before it closes the device.
  display.ClearBackBuffer(0);
  EXPECT_EQ(backend_.callsWhileClosed, 0);
}

TEST_F(DisplayTest, ErrorTextsAreBounded) {
  std::string longText(300, 'x');
  // The code passed in comes back unchanged, while the 300 characters are cut to 127.
  EXPECT_EQ(ReportDisplayError(7, "%s", longText.c_str()), 7);
  EXPECT_EQ(boxes_.Boxes().back().text.size(), 127u);
  // Four times 300 makes 1200 characters, past the longer limit of 1023 that this function has.
  MessageBoxF("c", "%s%s%s%s", longText.c_str(), longText.c_str(), longText.c_str(), longText.c_str());
  EXPECT_EQ(boxes_.Boxes().back().text.size(), 1023u);
}

}  // namespace
