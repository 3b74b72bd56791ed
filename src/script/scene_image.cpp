#include "script/scene_image.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/input_state.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/sprite.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "script/game_state.h"
#include "script/owned_views.h"
#include "script/scene_fill.h"
#include "script/script_image.h"
#include "textscript/opcodes.h"
#include "textscript/run_state.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kLastLevel = 255;
constexpr int kSlowStep = 2;   // after a fade: 129 frames
constexpr int kQuickStep = 16;  // 17 frames

// One picture of a composition and where it goes.
struct Placed {
  std::string name;
  int x;
};

// GRP names: the base (prefix and zeros), then for each character after the prefix that is not
// '0' the base with that one character put back.
std::vector<Placed> GrpPictures(const char* name) {
  std::size_t length = std::strlen(name);
  if (length != 7 && length != 9) return {};
  std::string base = std::string(name, 3) + std::string(length - 3, '0');
  std::vector<Placed> pictures{{base, 0}};
  for (std::size_t k = 3; k < length; ++k) {
    if (name[k] == '0') continue;
    std::string overlay = base;
    overlay[k] = name[k];
    pictures.push_back({overlay, 0});
  }
  return pictures;
}

int CharaX(char letter, const std::vector<CharaPosition>& positions) {
  char upper = platform::ToUpperAscii(letter);
  for (const CharaPosition& position : positions)
    if (position.letter == upper || position.letter == '*') return position.x;
  return 0;
}

// Character names: a letter and three pairs; a pair "00" draws nothing.
std::vector<Placed> CharaPictures(const char* name, const std::vector<CharaPosition>& positions) {
  std::string c(name, 1), p1(name + 1, 2), p2(name + 3, 2), p3(name + 5, 2);
  int x = CharaX(name[0], positions);
  std::vector<Placed> pictures;
  if (p1 != "00") pictures.push_back({"H" + p1 + "0000", 0});
  if (p2 != "00") pictures.push_back({c + "00" + p2 + "00", x});
  if (p3 != "00") pictures.push_back({c + "0000" + p3, x});
  return pictures;
}

void ShowMissing(const char* tag, const std::string& name) {
  platform::ShowMessageBox("エラー", FormatString("%s:画像ファイル %s がありません。", tag, name.c_str()));
}

// Each picture over what lies below (its transparent pixels leave it); a missing one is
// reported and the rest still drawn.
void Compose(DxDraw::DxSurface* target, const std::vector<Placed>& pictures, const char* tag) {
  BlitParams overlay;
  overlay.flags = kBlitSourceTransparency;
  for (const Placed& picture : pictures) {
    SurfacePtr image(LoadScriptImage(g_ScriptArchive, picture.name.c_str(), true, true));
    if (!image) {
      ShowMissing(tag, picture.name);
      continue;
    }
    target->Blt(picture.x, 0, image.get(), nullptr, nullptr, &overlay);
  }
}

// A sprite of the image added to parent; it leaves the tree with the handle.
ViewPtr<DxDraw::DxSprite> AddSprite(ssGroup* parent, DxDraw::DxSurface* image) {
  ViewPtr<DxDraw::DxSprite> sprite(new DxDraw::DxSprite(image));
  parent->AddChild(sprite.get());
  return sprite;
}

void DrawAtLevel(DxDraw::DxSprite* sprite, int level) {
  sprite->params.flags = kOpBlendLevel;
  sprite->params.level = level;
  sprite->Invalidate(CHANGE_CONTENT);
}

// The work surface into the background sprite's picture, drawn plainly from now on.
void CopyWorkToBackground() {
  g_BackgroundSprite->image->Blt(0, 0, g_WorkSurface, nullptr, nullptr, nullptr);
  g_BackgroundSprite->params.flags = 0;
}

// A sprite over the work surface above the background, blended in at levels 0, step, 2·step …
// and last 255, one frame step each.
void BlendWorkSurfaceIn(int step) {
  ViewPtr<DxDraw::DxSprite> fade = AddSprite(g_SceneLayers[g_BackgroundLayer], g_WorkSurface);
  for (int level = 0;; level += step) {
    DrawAtLevel(fade.get(), std::min(level, kLastLevel));
    WaitFrame();
    if (level >= kLastLevel) break;
  }
}

bool InstantGraphics() { return g_GameSettings.DisplaySpeed == 1 || g_SkipMode != 0; }

}  // namespace

void CommitSceneImage() {
  if (!(g_SceneChange & kScenePictureBit)) return;
  auto show = [] {
    CopyWorkToBackground();
    g_BackgroundSprite->Show();
    g_BackgroundSprite->Invalidate(CHANGE_CONTENT);
  };
  if (InstantGraphics()) {
    show();
  } else {
    try {
      BlendWorkSurfaceIn((g_SceneChange & kSceneFadeBit) ? kSlowStep : kQuickStep);
    } catch (const ScriptException&) {
      // A menu request still leaves the new picture in place.
      show();
      throw;
    }
    show();
  }
  WaitFrame();
  g_SceneChange = 0;
}

void FadeToBlack() {
  g_SceneChange |= kSceneFadeBit;
  for (int level = kLastLevel;; level -= kSlowStep) {
    DrawAtLevel(g_BackgroundSprite, std::max(level, 0));
    WaitFrame();
    if (level <= 0) break;
  }
  FillScene(kOpaqueBlack);
}

void FadeToWhite() {
  g_SceneChange |= kSceneFadeBit;
  g_WorkSurface->Fill(nullptr, kOpaqueWhite, 255);
  BlendWorkSurfaceIn(kSlowStep);
  FillScene(kOpaqueWhite);
}

void ComposeGrpImage(const char* name) { Compose(g_WorkSurface, GrpPictures(name), "GRP"); }

void ComposeCharaImage(const char* name, int opcode) {
  const char* tag = opcode == TextScript::OP_CHR ? "CHR" : "CHL";
  // Other lengths have no pairs to read: nothing is composed and the name is reported.
  if (std::strlen(name) != 7) {
    ShowMissing(tag, name);
    return;
  }
  Compose(g_WorkSurface, CharaPictures(name, opcode == TextScript::OP_CHR ? g_ChrPositions : g_ChlPositions), tag);
}

int ShowCgImage(const char* name) {
  SurfacePtr picture(DxDraw::CreateSurface(32));
  picture->Create(kScreenWidth, kScreenHeight);
  Compose(picture.get(), GrpPictures(name), "CG-MODE");

  ViewPtr<DxDraw::DxSprite> viewer = AddSprite(g_Screen, picture.get());
  WaitFrame();
  for (;;) {
    WaitFrame();
    if (g_Input.pressed & INPUT_MOUSE_L) return 1;
    if (g_Input.pressed & INPUT_MOUSE_R) return 0;
  }
}
