// A live 800×600 32-bit screen surface over a fresh matrix stack; at the end every surface the
// test made is gone again.
#pragma once

#include <gtest/gtest.h>

#include "dxdraw/matrix.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/surface.h"

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateMatrixStack(128);
    live = DxDraw::g_LiveSurfaceCount;
    screen = new DxDraw::DxScreenSurface32();
    ASSERT_TRUE(screen->Create(800, 600));
  }
  void TearDown() override {
    screen->Destroy();
    FreeMatrixStack();
    EXPECT_EQ(DxDraw::g_LiveSurfaceCount, live);
  }

  DxDraw::DxScreenSurface32* screen = nullptr;
  int live = 0;
};
