#include "app/frame.h"
#include "app/game_hooks.h"
#include "app/input_state.h"
#include "foundation/exception.h"
#include "script/game_state.h"
#include "script/screen_sprites.h"
#include "script/sound_helpers.h"
#include "script/system_data.h"
#include "script/title_screens.h"
#include "script/title_sub_menu.h"
#include "script/title_sub_screens.h"
#include "script/message_window.h"
#include "sound/sound.h"
#include "textscript/run_state.h"

namespace {

constexpr int kButtonCount = 6;
constexpr int kButtonSpacing = 48;
constexpr int kFadeStep = 17;

enum TitleButton { kManual, kNewGame, kLoad, kConfiguration, kExtra, kExit };

// The buttons are cut from the title picture below its 800x600 background.
const SpriteFrame kNormal[kButtonCount] = {
    FrameOf({0, 608, 248, 648}), FrameOf({0, 656, 248, 696}), FrameOf({0, 704, 248, 744}),
    FrameOf({0, 752, 248, 792}), FrameOf({0, 800, 248, 840}), FrameOf({0, 848, 248, 888}),
};
const SpriteFrame kHover[kButtonCount] = {
    FrameOf({0, 896, 248, 936}),   FrameOf({0, 944, 248, 984}),   FrameOf({0, 992, 248, 1032}),
    FrameOf({0, 1040, 248, 1080}), FrameOf({0, 1088, 248, 1128}), FrameOf({0, 1136, 248, 1176}),
};
const ButtonLooks kLooks[kButtonCount] = {
    {&kNormal[0], &kHover[0]}, {&kNormal[1], &kHover[1]}, {&kNormal[2], &kHover[2]},
    {&kNormal[3], &kHover[3]}, {&kNormal[4], &kHover[4]}, {&kNormal[5], &kHover[5]},
};

class Title {
 public:
  Title() : picture_(LoadScreenPicture("title/title")) {
    SpriteFrame whole = FrameOf({0, 0, 800, 600});
    background_ = sprites_.Add(picture_.get(), &whole, kSpriteBrightness);
    for (int i = 0; i < kButtonCount; ++i) {
      rects_[i] = RECT{g_TitleMenuPos.x, g_TitleMenuPos.y + kButtonSpacing * i, g_TitleMenuPos.x + kTitleButtonWidth,
                       g_TitleMenuPos.y + kButtonSpacing * i + kTitleButtonHeight};
      buttons_[i] = sprites_.Add(picture_.get(), &kNormal[i], kSpriteBrightness, rects_[i].left, rects_[i].top);
    }
    hover_.Reset();
  }

  void FadeIn() {
    for (int level = 0; level <= 255; level += kFadeStep) {
      sprites_.SetLevel(level);
      WaitFrame();
    }
    sprites_.SetMode(kSpriteCopy);
  }

  // Until a button gives a result.
  int Run() {
    for (;;) {
      WaitFrame();
      hover_.Update(rects_, kButtonCount, g_Input.mouseX, g_Input.mouseY, nullptr);
      ShowHoverChange(hover_, buttons_, kLooks, kButtonCount);
      if (!(g_Input.pressed & INPUT_MOUSE_L) || hover_.current < 0) continue;
      switch (hover_.current) {
        case kManual: SubScreen(kWholeTitle, [] { ManualScreen(); }); break;
        case kNewGame:
          g_SkipPrologue = IsPrologueSkippable() ? ShowYesNoBox("プロローグをスキップしますか？") : 0;
          return 1;
        case kLoad: {
          int index = g_GameHooks.openSaveLoadDialog(1);
          ResetButtons(hover_, buttons_, kLooks, kButtonCount);
          if (index >= 0) return index + 2;
          break;
        }
        case kConfiguration: SubScreen(kButtonsOnly, [this] { ConfigMenuScreen(picture_.get()); }); break;
        case kExtra: SubScreen(kButtonsOnly, [this] { ExtraMenuScreen(picture_.get(), background_); }); break;
        case kExit: return 0;
      }
    }
  }

  void FadeOut() {
    sprites_.SetMode(kSpriteBrightness);
    for (int level = 255; level >= 0; level -= kFadeStep) {
      sprites_.SetLevel(level);
      WaitFrame();
    }
  }

 private:
  // The manual covers the whole screen; the configuration and extra menus put their own
  // buttons over the title picture (the extra menu hides it itself while a gallery runs).
  enum Cover { kWholeTitle, kButtonsOnly };

  template <class Screen>
  void SubScreen(Cover cover, Screen screen) {
    ShowCovered(cover, false);
    screen();
    ShowCovered(cover, true);
    ResetButtons(hover_, buttons_, kLooks, kButtonCount);
  }

  void ShowCovered(Cover cover, bool shown) {
    if (cover == kWholeTitle) return sprites_.Show(shown);
    for (DxDraw::DxSprite* button : buttons_) shown ? button->Show() : button->Hide();
  }

  Picture picture_;
  ScreenSprites sprites_;
  DxDraw::DxSprite* background_ = nullptr;
  DxDraw::DxSprite* buttons_[kButtonCount] = {};
  RECT rects_[kButtonCount] = {};
  MenuHover hover_{};
};

// A menu request (back to the title, or a load from the menu or from scene replay) overrides the
// result chosen; any other request keeps it.
int ResultOfRequest(const ScriptException& request, int chosen) {
  if (request.code == 0) return -1;
  if (request.code == 1) return g_LoadRequestSlot + 2;
  return chosen;
}

}  // namespace

int TitleScreen() {
  PlayBgmOrVoice(0, g_TitleBgm.c_str(), 1);
  int result = -1;
  {
    Title title;
    try {
      title.FadeIn();
      result = title.Run();
    } catch (const ScriptException& request) {
      result = ResultOfRequest(request, result);
    }
    // A request during the fade-out ends the fade; the title still goes and its music stops.
    try {
      title.FadeOut();
    } catch (const ScriptException& request) {
      result = ResultOfRequest(request, result);
    }
  }
  StopStreamSlot(0);
  return result;
}
