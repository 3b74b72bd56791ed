// GRP, CHR, CHL, the white flash, the end commands and the scene-replay flag. A new picture is
// composed on the work surface and shown by the next commit (a message or a choice).
#include <memory>
#include <string>

#include "app/frame.h"
#include "app/input_waits.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/sprite.h"
#include "platform/text.h"
#include "script/game_state.h"
#include "script/message_window.h"
#include "script/owned_views.h"
#include "script/scene_fill.h"
#include "script/scene_image.h"
#include "script/script_group_app.h"
#include "script/title_screens.h"
#include "script/state_records.h"
#include "script/system_data.h"
#include "textscript/opcodes.h"
#include "textscript/run_state.h"
#include "textscript/variables.h"

using TextScript::ScriptStateNode;

namespace {

// Names that agree in their first three bytes share one entry in the seen list.
constexpr std::size_t kSeenCgKeyBytes = 3;
constexpr std::uint32_t kFlashMs = 100;
constexpr std::uint32_t kEndHoldMs = 3000;
// 255 is a multiple of 5, so the fade takes 52 levels (0, 5, ... 255) and ends exactly on 255; a
// step that does not divide 255 would stop short of it.
constexpr int kEndFadeStep = 5;

using SurfaceSpritePtr = ViewPtr<DxDraw::DxSurfaceSprite32>;

bool InstantGraphics() { return g_GameSettings.DisplaySpeed == 1 || g_SkipMode != 0; }

// The key is cut at a character boundary, so it may be shorter than three bytes. A key already
// seen is not added again.
void NoteSeenCg(const char* name) {
  std::string key(name, platform::CharBoundaryPrefix(name, kSeenCgKeyBytes));
  if (!IsCgSeen(key.c_str())) g_SeenCgList.push_back(std::move(key));
}

}  // namespace

// BLACK and WHITE are filled or faded at once and return early: they compose no image, set no
// change bit and add nothing to the seen list.
ScriptStateNode* ScriptStateNode_App::ExecuteGrp() {
  const char* name = Param(0);
  if (platform::EqualsNoCaseAscii(name, "BLACK") || platform::EqualsNoCaseAscii(name, "WHITE")) {
    bool black = platform::EqualsNoCaseAscii(name, "BLACK");
    if (InstantGraphics())
      FillScene(black ? kOpaqueBlack : kOpaqueWhite);
    else if (black)
      FadeToBlack();
    else
      FadeToWhite();
    // The state tells what the record holds: 0 black, 1 white, 2 a GRP picture, 3 a CHR picture.
    // The name is only set for the last two.
    g_GrpState.state = black ? 0 : 1;
    g_ChlState.state = 0;
    return Next();
  }
  SetStateRecord(g_GrpState, 2, name);
  g_ChlState.state = 0;
  NoteSeenCg(name);
  ComposeGrpImage(name);
  g_SceneChange |= kScenePictureBit;
  return Next();
}

// CHR takes over the GRP record and drops the CHL one, while CHL leaves the GRP record alone, so
// both pictures stay on record together.
ScriptStateNode* ScriptStateNode_App::ExecuteChara(int opcode) {
  const char* name = Param(0);
  if (opcode == TextScript::OP_CHR) {
    SetStateRecord(g_GrpState, 3, name);
    g_ChlState.state = 0;
  } else {
    SetStateRecord(g_ChlState, 1, name);
  }
  ComposeCharaImage(name, opcode);
  g_SceneChange |= kScenePictureBit;
  return Next();
}

// A count of 2 gives show, wait, hide, wait, show, wait: three waits of 100 ms. With a count of
// zero or less the loop is skipped and the scene still turns white.
ScriptStateNode* ScriptStateNode_App::ExecuteFlash() {
  int count = GetIntValue(Param(0), 0);
  {
    SurfaceSpritePtr flash(NewFilledSceneSprite(kOpaqueWhite));
    flash->Hide();
    g_Screen->AddChild(flash.get());
    for (int i = 0; i < count; ++i) {
      flash->Show();
      WaitInputTimeout(kFlashMs, 0);
      // Leaves before the hide, so the last flash stays up until its sprite goes at the end of
      // this block.
      if (i == count - 1) break;
      flash->Hide();
      WaitInputTimeout(kFlashMs, 0);
    }
  }
  // The scene stays white; the picture record keeps what was there before the flash.
  FillScene(kOpaqueWhite);
  return Next();
}

// Does not return to the caller: after the fade and the hold, and RunEnding for an ending, the
// exception ends the run.
ScriptStateNode* ScriptStateNode_App::ExecuteEnd(bool ending) {
  // The black cover belongs to the top layer and goes with the scene.
  DxDraw::DxSurfaceSprite32* black = NewFilledSceneSprite(kOpaqueBlack);
  g_SceneLayers[kTopLayer]->AddChild(black);
  black->params.flags = 2;
  for (int level = 0; level <= 255; level += kEndFadeStep) {
    black->params.level = level;
    black->Invalidate(CHANGE_SHOWN);
    WaitFrame();
  }
  g_MessageWindow->Hide();
  g_TextOnScreen = 0;
  WaitFrame();
  WaitInputTimeout(kEndHoldMs, 0);
  if (ending) RunEnding();
  throw ScriptException{0};
}

ScriptStateNode* ScriptStateNode_App::ExecuteSceneFlag() {
  static_cast<ScriptStateGroup_App*>(Group())->AddSceneFlag(Param(0));
  return Next();
}
