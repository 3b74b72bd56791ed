// The part of an image a sprite draws and the point of it placed at the sprite's position; also
// the 28-byte row of the game's tables of cursor and button pictures.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

struct SpriteFrame {
  std::uint16_t width;
  std::uint16_t height;
  std::int16_t hotX;
  std::int16_t hotY;
  RECT source;  // the drawn rectangle of the image; its size is width × height
  std::uint32_t spare;
};
static_assert(sizeof(SpriteFrame) == 28);
