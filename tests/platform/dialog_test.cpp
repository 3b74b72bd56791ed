#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "platform/input.h"
#include "platform/window.h"

namespace {

TEST(ModalDialog, RunsUntilTheBodyEndsItAndKeepsActivationForTheShell) {
  std::unique_ptr<platform::Window> window = platform::Window::Create("test", 800, 600);
  ASSERT_TRUE(window);
  platform::WindowEvent event;
  while (window->PollEvent(event)) {
  }
  window->PostEvent({platform::WindowEvent::Type::Deactivate});
  window->PostEvent({platform::WindowEvent::Type::Close});
  // A key tapped in the dialog is the dialog's: the game does not see it afterwards.
  platform::ResetInputDevices();
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event key{};
    key.type = type;
    key.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&key);
  }
  int frames = 0;
  std::vector<std::string> items{"一", "二"};
  int index = 1, value = 3, radio = 0;
  bool check = true;
  std::string text = "名前";
  int result = platform::RunModalDialog(*window, "ドライバの選択", [&](platform::DialogUi& ui) {
    ui.Text("テキスト");
    ui.Combo("##combo", items, index);
    ui.ListBox("##list", items, index, 2);
    ui.Radio("a", radio, 0);
    ui.SameLine();
    ui.Check("c", check);
    ui.TrackBar("t", value, 0, 10);
    ui.UpDown("u", value, 0, 10);
    ui.Edit("e", text, 8);
    ui.Button("OK");
    if (++frames == 3) ui.End(index);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(text, "名前");
  std::vector<platform::WindowEvent::Type> kept;
  while (window->PollEvent(event)) kept.push_back(event.type);
  EXPECT_EQ(kept, (std::vector<platform::WindowEvent::Type>{platform::WindowEvent::Type::Deactivate}));
  std::uint8_t keys[platform::kKeyStateSize];
  ASSERT_TRUE(platform::ReadKeyboardState(keys));
  EXPECT_EQ(keys[platform::dik::kReturn], 0);
}

// The save dialog's thumbnail: B, G, R, x pixels whose x byte is no alpha, drawn whole, and a
// changed picture replaces the one shown before.
TEST(ModalDialog, ImageShowsTheCallersPixelsAndFollowsAChange) {
  std::unique_ptr<platform::Window> window = platform::Window::Create("test", 800, 600);
  ASSERT_TRUE(window);
  constexpr int kSide = 32;
  auto solid = [](std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < kSide * kSide; ++i) pixels.insert(pixels.end(), {b, g, r, 0});
    return pixels;
  };
  const std::vector<std::uint8_t> frames[] = {solid(0x10, 0x20, 0xC0), solid(0x30, 0xB0, 0x40)};
  const std::uint32_t shown[] = {0xFFC02010u, 0xFF40B030u};
  std::vector<std::vector<std::uint32_t>> captures;
  // A new popup settles its size over its first frames: each picture is shown a few frames and
  // caught in its last.
  constexpr int kFramesEach = 4;
  int frame = 0;
  platform::RunModalDialog(*window, "image", [&](platform::DialogUi& ui) {
    if (frame == 2 * kFramesEach) return ui.End(0);
    ui.Image(frames[frame / kFramesEach], kSide, kSide);
    if (frame % kFramesEach == kFramesEach - 1)
      ui.Later([&] {
        int width = 0, height = 0;
        captures.push_back(window->CaptureFrame(width, height));
      });
    ++frame;
  });
  ASSERT_EQ(captures.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    auto count = [&](std::uint32_t colour) { return std::count(captures[i].begin(), captures[i].end(), colour); };
    // Inside the black frame.
    EXPECT_GE(count(shown[i]), (kSide - 4) * (kSide - 4)) << "frame " << i;
    EXPECT_EQ(count(shown[1 - i]), 0) << "frame " << i;
  }
}

}  // namespace
