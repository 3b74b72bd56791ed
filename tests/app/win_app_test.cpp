/*
 * Sends menu command numbers and window events to a WinApp and checks what they leave behind:
 * globals such as g_MenuRequest and g_QuitRequested, check marks in the menu, skip values in a
 * stub screen, and message boxes caught by a recorder. The fixture sets the shared globals first
 * and then builds a new window, menu and app, since the menu depends on g_DebugLevel at creation.
 * Calls into the game layer are watched by putting lambdas into g_GameHooks before the command is
 * sent.
 */
#include "app/win_app.h"

#include <gtest/gtest.h>

#include "app/cmdline.h"
#include "app/game_hooks.h"
#include "app/input_state.h"
#include "app/main_menu.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "dxdraw/display.h"
#include "dxdraw/screen_surface.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "support/screen_stub.h"

namespace {

using platform::MessageBoxResult;
using platform::WindowEvent;

// main_ owns the window, menu and app, while app_ merely points into it and dangles once main_ is
// reset. The app holds a pointer to screen_, so TearDown destroys the app while screen_ still
// exists.
class WinAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests leave lambdas in g_GameHooks that capture their own locals by reference, so these have
    // to be gone before another test sends a command.
    ResetGameHooks();
    g_DebugLevel = 0;
    g_MenuRequest = 0;
    g_QuitRequested = false;
    g_AppActive = true;
    main_ = CreateMainWindow();
    ASSERT_TRUE(main_);
    app_ = main_->app.get();
    app_->m_Screen = &screen_;
  }
  void TearDown() override { main_.reset(); }
  platform::Menu& Menu() { return *main_->menu; }

  std::unique_ptr<MainWindow> main_;
  WinApp* app_ = nullptr;
  support::ScreenStub screen_;
};

// Flattens one menu level to strings for comparison: a separator becomes "-", an item with number
// 0, such as a submenu, its bare caption, and other items caption and number, as in "変数表示:40013".
// Children are not followed, so each level needs its own call.
std::vector<std::string> Labels(const std::vector<platform::MenuItem>& items) {
  std::vector<std::string> labels;
  for (const platform::MenuItem& item : items)
    labels.push_back(item.separator ? "-" : item.caption + (item.id ? ":" + std::to_string(item.id) : ""));
  return labels;
}

TEST(MainMenu, Menu110) {
  platform::Menu menu = BuildMainMenu();
  const auto& top = menu.Top();
  ASSERT_EQ(Labels(top), (std::vector<std::string>{"システム", "シナリオ", "デバッグ"}));
  EXPECT_EQ(Labels(top[0].children),
            (std::vector<std::string>{"描画速度", "メッセージ", "サウンド設定:40027", "システム設定:40028",
                                      "名前変更:40029", "マニュアル:40030", "-", "終了(&X):40000"}));
  EXPECT_EQ(Labels(top[0].children[0].children),
            (std::vector<std::string>{"通常:40004", "２倍速:40005", "４倍速:40006", "８倍速:40007", "１６倍速:40008",
                                      "自動:40009"}));
  const auto& message = top[0].children[1].children;
  ASSERT_EQ(Labels(message), (std::vector<std::string>{"表示", "オート速度"}));
  EXPECT_EQ(Labels(message[0].children),
            (std::vector<std::string>{"遅い:40017", "普通:40018", "速い:40019", "最速:40020"}));
  EXPECT_EQ(Labels(message[1].children),
            (std::vector<std::string>{"遅い:40022", "普通:40023", "速い:40024", "最速:40025"}));
  EXPECT_EQ(Labels(top[1].children), (std::vector<std::string>{"タイトルに戻る(&X):40003", "-", "セーブする(&S):40010",
                                                               "ロードする(&L):40011"}));
  EXPECT_EQ(Labels(top[2].children), (std::vector<std::string>{"変数表示:40013"}));
  EXPECT_EQ(platform::MenuLabel("終了(&X)"), platform::Cp932ToUtf8("終了(X)"));
}

TEST_F(WinAppTest, DebugMenuOnlyWithTheDebugSwitch) {
  EXPECT_EQ(Menu().Top().size(), 2u);
  EXPECT_EQ(Menu().Find(40013), nullptr);
  // The level takes effect when the window is built, so a second one is needed. app_ points to a
  // destroyed app from here on.
  main_.reset();
  g_DebugLevel = 1;
  main_ = CreateMainWindow();
  EXPECT_EQ(main_->menu->Top().size(), 3u);
}

TEST_F(WinAppTest, DrawSpeedCommands) {
  struct Case {
    int id;
    std::uint32_t period;
    int skipFrame;
  };
  // For 40005 to 40008 the period is one less than g_SkipFrame, so 8 gives 7. 40009 and 40004 both
  // have period 0 and differ just in g_SkipFrame, 0 against 1.
  const Case cases[] = {{40005, 1, 2}, {40006, 3, 4}, {40007, 7, 8}, {40008, 15, 16}, {40009, 0, 0}, {40004, 0, 1}};
  for (const Case& c : cases) {
    app_->OnCommand(c.id);
    EXPECT_EQ(screen_.skipPeriod, c.period) << c.id;
    // The counter is loaded along with the period, so nothing of the previous speed is left: after
    // 40008 it holds 15, and 40009 must bring it to 0.
    EXPECT_EQ(screen_.skipCounter, c.period) << c.id;
    EXPECT_EQ(g_SkipFrame, c.skipFrame) << c.id;
    for (int id = 40004; id <= 40009; ++id) EXPECT_EQ(Menu().IsChecked(id), id == c.id) << c.id;
  }
}

TEST_F(WinAppTest, SpeedCommands) {
  const std::pair<int, int> message[] = {{40017, 3}, {40018, 2}, {40019, 1}, {40020, 0}};
  for (auto [id, index] : message) {
    app_->OnCommand(id);
    EXPECT_EQ(g_GameHooks.getMessageSpeedIndex(), index);
    EXPECT_TRUE(Menu().IsChecked(id));
  }
  // The index falls as the number rises. 40021 has no menu item, so its turn, right after 40025
  // was checked, must leave the four marks clear.
  const std::pair<int, int> autoSpeed[] = {{40022, 4}, {40023, 3}, {40024, 2}, {40025, 1}, {40021, 0}};
  for (auto [id, index] : autoSpeed) {
    app_->OnCommand(id);
    EXPECT_EQ(g_GameHooks.getAutoSpeedIndex(), index);
    for (int other = 40022; other <= 40025; ++other) EXPECT_EQ(Menu().IsChecked(other), other == id);
  }
}

TEST_F(WinAppTest, RequestsAndQuestions) {
  platform::MessageBoxRecorder boxes;
  app_->OnCommand(40003);
  EXPECT_EQ(g_MenuRequest, 1);
  g_MenuRequest = 0;

  // Load: nothing without a slot; a chosen slot is stored and requested.
  int loadSlot = -1;
  g_GameHooks.setLoadRequestSlot = [&](int slot) { loadSlot = slot; };
  app_->OnCommand(40011);
  EXPECT_EQ(g_MenuRequest, 0);
  // The slot depends on the mode, so loadSlot being 5 proves that the load command asked with mode
  // 1. The hook also serves the save command below.
  g_GameHooks.openSaveLoadDialog = [](int mode) { return mode == 1 ? 5 : 2; };
  app_->OnCommand(40011);
  EXPECT_EQ(g_MenuRequest, 2);
  EXPECT_EQ(loadSlot, 5);
  g_MenuRequest = 0;

  std::string banner;
  int bannerMs = 0;
  g_GameHooks.showBanner = [&](const char* text, int ms) {
    banner = text;
    bannerMs = ms;
  };
  app_->OnCommand(40010);
  EXPECT_EQ(banner, "セーブしました");
  EXPECT_EQ(bannerMs, 2000);

  boxes.QueueAnswer(MessageBoxResult::No);
  app_->OnCommand(40012);
  EXPECT_EQ(g_MenuRequest, 0);
  boxes.QueueAnswer(MessageBoxResult::Yes);
  app_->OnCommand(40012);
  EXPECT_EQ(g_MenuRequest, 3);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "確認");
  EXPECT_EQ(boxes.Boxes()[0].text, "シナリオを少し戻ります。よろしいですか？");
  EXPECT_EQ(boxes.Boxes()[0].unshownAnswer, MessageBoxResult::No);  // never steps back unasked

  app_->OnCommand(40002);  // F10: nothing
  EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(WinAppTest, HooksOfTheGameLayer) {
  std::vector<std::string> calls;
  g_GameHooks.openDebugWindow = [&](int mode) { calls.push_back("debug" + std::to_string(mode)); };
  g_GameHooks.showFlagDialog = [&] { calls.push_back("flags"); };
  g_GameHooks.openSoundSettingsDialog = [&] { calls.push_back("sound"); };
  g_GameHooks.openSystemSettingsDialog = [&] { calls.push_back("system"); };
  g_GameHooks.showNameDialog = [&] { calls.push_back("name"); };
  g_GameHooks.manualScreen = [&] { calls.push_back("manual"); };
  for (int id : {40013, 40014, 40027, 40028, 40029, 40030}) app_->OnCommand(id);
  EXPECT_EQ(calls, (std::vector<std::string>{"debug1", "flags", "sound", "system", "name", "manual"}));
}

TEST_F(WinAppTest, CloseQuestionWithNoAsDefault) {
  platform::MessageBoxRecorder boxes;
  app_->WndProc(WindowEvent{WindowEvent::Type::Close});
  EXPECT_FALSE(g_QuitRequested);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  const platform::MessageBoxRequest& box = boxes.Boxes()[0];
  EXPECT_EQ(box.caption, "終了");
  EXPECT_EQ(box.text, "終了してもよろしいですか？");
  EXPECT_EQ(box.buttons, platform::MessageBoxButtons::YesNo);
  EXPECT_EQ(box.icon, platform::MessageBoxIcon::Question);
  // Counted from zero, so 1 is the No button of a Yes/No box.
  EXPECT_EQ(box.defaultButton, 1);
  EXPECT_EQ(box.unshownAnswer, MessageBoxResult::Yes);  // with no display the close goes through
  boxes.QueueAnswer(MessageBoxResult::Yes);
  app_->OnCommand(40000);  // "終了(&X)" asks the same
  EXPECT_TRUE(g_QuitRequested);
  EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(WinAppTest, ActivationAndCharacters) {
  app_->WndProc(WindowEvent{WindowEvent::Type::Deactivate});
  EXPECT_FALSE(g_AppActive);
  app_->WndProc(WindowEvent{WindowEvent::Type::Activate});
  EXPECT_TRUE(g_AppActive);
  g_CharPending = false;
  WindowEvent ch{WindowEvent::Type::Char};
  // A value above 0x7F shows up sign extension: as a signed char it would arrive as 0xFFFFFF82.
  ch.value = 0x82;
  app_->WndProc(ch);
  EXPECT_TRUE(g_CharPending);
  EXPECT_EQ(g_Input.charCode, 0x82u);
}

// A display over the real window: full screen and back through Alt+Enter.
TEST_F(WinAppTest, ToggleMenuBarSwitchesAndKeepsTheMenu) {
  EXPECT_EQ(app_->ToggleMenuBar(), 0);  // no display yet
  DxDisplay display;
  ASSERT_EQ(display.Init(main_->window.get(), 800, 600, 24, false, nullptr, 0), 0);
  app_->m_Display = &display;
  app_->OnCommand(40001);
  // Whether full screen is available depends on the machine, so both outcomes are accepted, and
  // both must end windowed with the menu bar shown.
  if (display.IsWindowed()) {
    EXPECT_TRUE(main_->window->MenuBarShown());  // the switch failed: the menu is back
  } else {
    EXPECT_FALSE(main_->window->MenuBarShown());
    WindowEvent top{WindowEvent::Type::MouseMove};
    top.windowY = 0;
    app_->WndProc(top);
    EXPECT_TRUE(main_->window->MenuBarShown());
    WindowEvent below{WindowEvent::Type::MouseMove};
    below.windowY = 300;
    app_->WndProc(below);
    EXPECT_FALSE(main_->window->MenuBarShown());
    app_->OnCommand(40001);
  }
  EXPECT_TRUE(display.IsWindowed());
  EXPECT_TRUE(main_->window->MenuBarShown());
  // display dies at the end of this body, before TearDown destroys the app, so the app must let go
  // of it here.
  app_->m_Display = nullptr;
}

}  // namespace

namespace {

TEST_F(WinAppTest, CursorShapeKeepsOnlyTheIndexWithoutACursorSprite) {
  DxDraw::DxScreenSurface* previous = g_Screen;
  // g_Screen is global and screen_ lives as long as the fixture, so the old pointer is put back at
  // the end. The checks are non-fatal, so that line is reached.
  g_Screen = &screen_;
  SetCursorShape(2);
  EXPECT_EQ(g_CursorShape, 2);
  SetCursorShape(0);
  EXPECT_EQ(g_CursorShape, 0);
  g_Screen = previous;
}

}  // namespace
