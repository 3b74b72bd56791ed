#include "platform/dialog.h"

#include <gtest/gtest.h>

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
}

}  // namespace
