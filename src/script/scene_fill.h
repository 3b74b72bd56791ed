// The scene in one colour: turning it so at once (the work surface filled opaque, copied into
// the background sprite's picture, one frame step, and the fade bit noted so that the next
// picture cross-fades in slowly), and scene-sized sprites of one colour for covers and fades.
#pragma once

#include <cstdint>

#include "dxdraw/sprite.h"

inline constexpr int kSceneWidth = 800;
inline constexpr int kSceneHeight = 600;
inline constexpr std::uint32_t kOpaqueBlack = 0x000000;
inline constexpr std::uint32_t kOpaqueWhite = 0xFFFFFF;

void FillScene(std::uint32_t colour);

// The same without the frame step.
void FillSceneNoFrame(std::uint32_t colour);

// A new scene-sized sprite with a picture of its own filled opaque with colour; the caller
// places it and owns it.
DxDraw::DxSurfaceSprite32* NewFilledSceneSprite(std::uint32_t colour);
