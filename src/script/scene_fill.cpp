/*
 * Paints the whole scene one colour through the shared work surface, which keeps that colour too,
 * so the next picture is composed over it.
 */
#include "script/scene_fill.h"

#include "app/frame.h"
#include "dxdraw/sprite.h"
#include "script/game_state.h"
#include "script/scene_image.h"

void FillSceneNoFrame(std::uint32_t colour) {
  g_WorkSurface->Fill(nullptr, colour, 255);
  g_BackgroundSprite->image->Blt(0, 0, g_WorkSurface, nullptr, nullptr, nullptr);
  // FadeToBlack leaves this sprite blended at level 0, so without clearing the flags the new
  // colour would stay invisible.
  g_BackgroundSprite->params.flags = 0;
  g_BackgroundSprite->Invalidate(CHANGE_SHOWN);
  g_SceneChange |= kSceneFadeBit;
}

DxDraw::DxSurfaceSprite32* NewFilledSceneSprite(std::uint32_t colour) {
  auto* sprite = new DxDraw::DxSurfaceSprite32(kSceneWidth, kSceneHeight);
  sprite->Fill(nullptr, colour, 255);
  return sprite;
}

void FillScene(std::uint32_t colour) {
  FillSceneNoFrame(colour);
  WaitFrame();
}
