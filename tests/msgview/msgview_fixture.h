// A headless frame step for the message views: the ACT roots, the input devices fed per step,
// the manual clock, an 800×600 screen as the view tree's root, and a recording present sink.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "dxdraw/matrix.h"
#include "dxdraw/screen_surface.h"
#include "platform/clock.h"
#include "platform/present.h"
#include "support/input_feed.h"
#include "support/shell_frames.h"

namespace support {

class MsgViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateMatrixStack(128);
    BeginShellFrames();
    screen = new DxDraw::DxScreenSurface32();
    ASSERT_TRUE(screen->Create(800, 600));
    g_Screen = screen;
    g_RootGroup = screen;
    feed = std::make_unique<InputFeed>(&clock, msPerStep);
  }
  void TearDown() override {
    feed.reset();
    EndShellFrames();
    g_RootGroup = nullptr;
    g_Screen = nullptr;
    screen->Destroy();
    FreeMatrixStack();
  }

  // Draws the screen once and hands what changed to the recording sink.
  void Present() {
    DrawContext context{nullptr, nullptr, &sink, RECT{0, 0, 0, 0}};
    screen->Draw(&context);
  }

  std::uint32_t msPerStep = 10;
  platform::ManualClock clock{1000};
  DxDraw::DxScreenSurface32* screen = nullptr;
  platform::RecordingPresentSink sink;
  std::unique_ptr<InputFeed> feed;
};

}  // namespace support
