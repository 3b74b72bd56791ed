// Turning the scene one colour at once: the work surface filled opaque, copied into the
// background sprite's picture (plain copy), one frame step, and the fade bit noted so that the
// next picture cross-fades in slowly.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kOpaqueBlack = 0x000000;
inline constexpr std::uint32_t kOpaqueWhite = 0xFFFFFF;

void FillScene(std::uint32_t colour);

// The same without the frame step.
void FillSceneNoFrame(std::uint32_t colour);
