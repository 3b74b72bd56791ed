// The group's run: the scene built for it, the pictures and sounds restored from the state
// records, the script engine's run loop, and the scene torn down however the run ends.
#include <cstring>

#include "app/frame.h"
#include "app/settings.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/sprite.h"
#include "foundation/act.h"
#include "script/game_cycle.h"
#include "script/game_state.h"
#include "script/message_window.h"
#include "script/scene_fill.h"
#include "script/scene_image.h"
#include "script/script_group_app.h"
#include "script/sound_helpers.h"
#include "sound/sound.h"
#include "textscript/run_state.h"

namespace {

constexpr int kStreamChannels = 4;

DxDraw::DxSurface* NewBlackSurface() {
  DxDraw::DxSurface* surface = DxDraw::CreateSurface(32);
  surface->Create(kSceneWidth, kSceneHeight);
  surface->Fill(nullptr, kOpaqueBlack, 255);
  return surface;
}

DxDraw::DxSurfaceSprite32* NewHiddenFilledSprite(std::uint32_t colour) {
  DxDraw::DxSurfaceSprite32* sprite = NewFilledSceneSprite(colour);
  sprite->Hide();
  g_OverlayGroup->AddChild(sprite);
  return sprite;
}

void ReleaseSurfaceSprite(DxDraw::DxSprite*& sprite) {
  if (sprite) static_cast<DxDraw::DxSurfaceSprite32*>(sprite)->Release();
  sprite = nullptr;
}

void StopStreams() {
  for (int channel = 0; channel < kStreamChannels; ++channel) StopStreamSlot(channel);
}

// The base run's 1 and 2 stand for the requests 0 and 1 that ended it.
int MapRunResult(int result) { return result == 0 ? 0 : RunResultOfRequest(result - 1, 0); }

}  // namespace

void ScriptStateGroup_App::BuildScene() {
  g_SceneGroup = new DxDraw::DxDrawGroup;
  g_Screen->AddChild(g_SceneGroup);
  for (DxDraw::DxDrawGroup*& layer : g_SceneLayers) {
    layer = new DxDraw::DxDrawGroup;
    g_SceneGroup->AddChild(layer);
  }
  g_OverlayGroup = new DxDraw::DxDrawGroup;
  g_Screen->AddChild(g_OverlayGroup);

  g_BackgroundSprite = new DxDraw::DxSprite(NewBlackSurface());
  g_SceneLayers[g_BackgroundLayer]->AddChild(g_BackgroundSprite);
  g_WorkSurface = NewBlackSurface();
  g_SceneChange = kSceneFadeBit;
  g_BlackSprite = NewHiddenFilledSprite(kOpaqueBlack);
  g_WhiteSprite = NewHiddenFilledSprite(kOpaqueWhite);

  g_HeroFamilyName = g_SystemData.familyName;
  g_HeroGivenName = g_SystemData.givenName;
  g_MessageWindow = new MessageWindow(800, 200, 24, 40, 44, 16);
  g_MessageWindow->SetPos(0, 400);
  g_MessageWindow->textView->SetFont(32, 3, g_GameSettings.FontName.c_str());
  g_MessageWindow->Hide();
  g_MessageWindow->delayBase = 10;
  g_SceneLayers[kTopLayer]->AddChild(g_MessageWindow);
  SetMessageWindowColor(g_GameSettings);
}

// The composed picture shows at the first commit of the run.
void ScriptStateGroup_App::RestoreScene() {
  if (g_BgmState.state != 0) PlayBgmOrVoice(0, g_BgmState.name, 1);
  if (g_S1State.state == 2) PlaySe(1, g_S1State.name, 1);
  if (g_S2State.state == 2) PlaySe(2, g_S2State.name, 1);
  switch (g_GrpState.state) {
    case 0:
    case 1:
      FillSceneNoFrame(g_GrpState.state == 0 ? kOpaqueBlack : kOpaqueWhite);
      break;
    case 2:
      g_SceneChange |= kScenePictureBit;
      ComposeGrpImage(g_GrpState.name);
      break;
    case 3:
      g_SceneChange |= kScenePictureBit;
      ComposeCharaImage(g_GrpState.name, 3);
      break;
  }
  if (g_ChlState.state != 0) {
    g_SceneChange |= kScenePictureBit;
    ComposeCharaImage(g_ChlState.name, 4);
  }
}

void ScriptStateGroup_App::TearDownScene() {
  if (g_MessageWindow) g_MessageWindow->Destroy();
  g_MessageWindow = nullptr;
  ReleaseSurfaceSprite(g_BlackSprite);
  ReleaseSurfaceSprite(g_WhiteSprite);
  if (g_WorkSurface) g_WorkSurface->Release();
  g_WorkSurface = nullptr;
  if (g_BackgroundSprite) {
    if (g_BackgroundSprite->image) g_BackgroundSprite->image->Release();
    g_BackgroundSprite->SetImage(nullptr);
    g_BackgroundSprite->Destroy();
    g_BackgroundSprite = nullptr;
  }
  if (g_OverlayGroup) g_OverlayGroup->Destroy();
  if (g_SceneGroup) g_SceneGroup->Destroy();
  g_OverlayGroup = g_SceneGroup = nullptr;
  for (DxDraw::DxDrawGroup*& layer : g_SceneLayers) layer = nullptr;
  StopStreams();
}

int ScriptStateGroup_App::Run(int page) {
  bool fresh = resume == 0;
  if (fresh) {
    g_SkipMode = g_AutoMode = g_TextOnScreen = 0;
    jumpPending = 0;
    BuildScene();
  }
  int result = 0;
  try {
    if (fresh) RestoreScene();
    result = MapRunResult(ScriptStateGroup::Run(page));
  } catch (...) {
    // An error or a quit leaves the run: the scene goes all the same, and the frame step that
    // would show it gone is left out, since it could only throw again.
    if (fresh) TearDownScene();
    throw;
  }
  if (!fresh) return result;
  TearDownScene();
  try {
    WaitFrame();
  } catch (const ScriptException& request) {
    // A menu request served by this last frame is the run's result, so that the cycle still
    // writes the system data.
    result = RunResultOfRequest(request.code, result);
  }
  return result;
}

std::intptr_t ScriptStateGroup_App::Notify(int code, std::intptr_t a, std::intptr_t) {
  if (code == kNotifyLoadText) return reinterpret_cast<std::intptr_t>(LoadScriptText(reinterpret_cast<const char*>(a)));
  if (code != kNotifyCloseWindow) return 0;
  if (g_MessageWindow) {
    auto effect = g_MessageWindow->effect;
    g_MessageWindow->effect = 0;
    g_MessageWindow->CloseAndWait();
    g_MessageWindow->effect = effect;
  }
  StopStreams();
  for (SoundChannel& channel : g_SoundChannels) channel.name.clear();
  return 1;
}
