// Tracks which of a list of rectangles the pointer is over, for the game's sprite screens.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

class DrawView;

struct MenuHover {
  std::int32_t rawHit;      // the item under the point at the last call, -1 none
  std::int32_t lastRawHit;  // the last item hit, -1 after the point left them all, -2 after Reset
  std::int32_t previous;    // current before its last change
  std::int32_t current;     // the selected item; other input may set it too
  std::int32_t changed;     // 1 when the last call changed current
  std::int32_t lastX, lastY;  // the point of the last call that hit no item

  void Reset();
  // (x, y) in screen coordinates, mapped into view's when one is given; returns current.
  std::int32_t Update(const RECT* rects, int count, int x, int y, DrawView* view);
};
