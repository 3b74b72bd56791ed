// The rectangles the screen repaints at its next presented frame.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry.h"

class DirtyRectList {
 public:
  // Mode 0 keeps one rectangle, the union of everything added; other modes keep them apart.
  explicit DirtyRectList(int max, int mode = 0);

  // The new count; nothing is added once the list is full.
  int Add(const RECT& rect);
  // count 0, the first rectangle empty, mode as given.
  void Reset(int mode);

  int max;
  int count = 0;
  std::vector<RECT> rects;
  int mode;
};
