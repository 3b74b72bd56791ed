// The title's configuration menu and the game's dialogs on the headless game: each dialog opens
// over the window, shows its Japanese texts with every character in the UI font, and closes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/sprite.h"
#include "platform/dialog.h"
#include "platform/ui_fonts.h"
#include "script/debug_window.h"
#include "script/game_state.h"
#include "script/save_load_dialog.h"
#include "script/script_group_app.h"
#include "script/screen_sprites.h"
#include "script/title_sub_screens.h"
#include "support/game_harness.h"

namespace {

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.WriteEmptyTables();
    h_.WritePicture("title/title.png", 800, 1200, 0xFFFFFF);
    g_TitleMenuPos = {300, 200};
    // Each dialog is looked at in its third frame (the first ones note its texts, the font is
    // built again between frames) and cancelled.
    platform::SetDialogObserver([this](const std::string& title, platform::DialogUi& ui) {
      if (++frames_[title] != 3) return;
      opened_.push_back(title);
      std::vector<char32_t> missing = platform::MissingUiGlyphs();
      missing_[title] = std::vector<std::uint32_t>(missing.begin(), missing.end());
      if (onOpen_) onOpen_(title);
      ui.End(-1);
    });
  }
  void TearDown() override { platform::SetDialogObserver({}); }

  void ExpectEveryGlyph() {
    for (const auto& [title, missing] : missing_) EXPECT_EQ(missing, std::vector<std::uint32_t>{}) << title;
  }

  support::GameHarness h_;
  std::map<std::string, int> frames_;
  std::vector<std::string> opened_;
  std::map<std::string, std::vector<std::uint32_t>> missing_;
  std::function<void(const std::string&)> onOpen_;
};

TEST_F(DialogsTest, TheConfigurationMenuOpensTheThreeDialogsWithTheButtonInItsNormalLook) {
  ASSERT_TRUE(g_Window);
  Picture title = LoadScreenPicture("title/title");
  std::vector<long> firstButtonTop;
  onOpen_ = [&](const std::string&) {
    for (DxDraw::DxSprite* sprite : support::ScreenSprites()) {
      SpriteFrame frame;
      sprite->GetSourceRect(&frame);
      firstButtonTop.push_back(frame.source.top);
    }
  };
  h_.Input().Pointer(3, 310, 210).Click(4);    // system settings
  h_.Input().Pointer(8, 310, 258).Click(9);    // sound settings
  h_.Input().Pointer(13, 310, 306).Click(14);  // hero name
  h_.Input().Click(18, 1);                     // the right button leaves
  ConfigMenuScreen(title.get());
  EXPECT_EQ(opened_, (std::vector<std::string>{"システム設定", "サウンド設定", "主人公名変更"}));
  // Under each dialog every button shows its normal look, the one clicked too.
  EXPECT_EQ(firstButtonTop, (std::vector<long>{608, 656, 704, 848, 608, 656, 704, 848, 608, 656, 704, 848}));
  ExpectEveryGlyph();
  EXPECT_TRUE(support::ScreenSprites().empty());
}

TEST_F(DialogsTest, TheDebugWindowAndTheSaveDialogShowEveryCharacterOfTheirTexts) {
  ASSERT_TRUE(g_Window);
  ScriptStateGroup_App& group = h_.Compile("あ\n\n.LAB START\nい\n");
  OpenDebugWindowFor(&group);
  OpenSaveLoadDialog(1);
  EXPECT_EQ(opened_.size(), 2u);
  ExpectEveryGlyph();
}

}  // namespace
