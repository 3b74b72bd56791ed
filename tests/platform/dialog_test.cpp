#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <SDL.h>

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

}  // namespace
