/*
 * Draws one picture through the chain of root group, screen surface and sprite, then reads the
 * window's pixels back to check place and colour.
 */
#include <gtest/gtest.h>

#include "app/frame.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/win_app.h"
#include "dxdraw/matrix.h"
#include "dxdraw/screen_surface.h"
#include "foundation/act.h"
#include "support/surface_builder.h"

namespace {

// The whole road of a frame: a sprite in the screen surface, drawn by the frame step and shown
// in the window at the picture's place below the menu bar.
TEST(PresentTest, FrameStepShowsTheScreenBelowTheMenuBar) {
  CreateMatrixStack(128);
  InitACT();
  std::unique_ptr<MainWindow> main = CreateMainWindow();
  ASSERT_TRUE(main);
  main->menu->CheckRadioItem(40004, 40009, 40004);
  main->menu->EnableItem(40003, false);

  g_RootGroup = new DrawGroup;
  auto* screen = new DxDraw::DxScreenSurface32();
  ASSERT_TRUE(screen->Create(800, 600));
  g_Screen = screen;
  g_RootGroup->AddChild(screen);
  main->app->m_Screen = screen;
  g_SkipFrame = 1;

  // Columns 0 to 19 are red and 20 to 39 blue. Placed at 100, 50 the sprite covers x 100 to 139
  // and y 50 to 79, with red up to 119.
  DxDraw::DxSurface* picture = support::MakeSurface(32, 40, 30, [](int x, int) { return x < 20 ? 0x00FF0000u : 0x000000FFu; });
  auto* sprite = new DxDraw::DxSprite(picture);
  sprite->SetPos(100, 50);
  screen->AddChild(sprite);

  RunFrame();
  int width = 0, height = 0;
  std::vector<std::uint32_t> frame = g_Window->CaptureFrame(width, height);
  int bar = g_Window->MenuBarHeight();
  ASSERT_EQ(frame.size(), static_cast<std::size_t>(width) * height);
  auto at = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * width + x] & 0xFFFFFFu; };
  // Opposite corners of each half come first, then points one pixel beyond the edges, which must
  // be black.
  EXPECT_EQ(at(100, bar + 50), 0xFF0000u);
  EXPECT_EQ(at(119, bar + 79), 0xFF0000u);
  EXPECT_EQ(at(120, bar + 50), 0x0000FFu);
  EXPECT_EQ(at(139, bar + 79), 0x0000FFu);
  EXPECT_EQ(at(140, bar + 50), 0u);
  EXPECT_EQ(at(100, bar + 80), 0u);
  EXPECT_EQ(at(99, bar + 49), 0u);

  // The tree goes first, as its sprite draws from picture; the test gives up its own reference
  // after that.
  g_RootGroup->Destroy();
  g_RootGroup = nullptr;
  g_Screen = nullptr;
  picture->Release();
  main.reset();
  FreeAllACTs();
  FreeMatrixStack();
}

}  // namespace
