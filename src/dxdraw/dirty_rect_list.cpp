/*
 * Gathers rectangles either into one running union or, in the other modes, as separate entries,
 * skipping a new one that a held one already covers.
 */
#include "dxdraw/dirty_rect_list.h"

DirtyRectList::DirtyRectList(int max, int mode) : max(max), rects(max > 0 ? max : 1), mode(mode) {
  SetRectEmpty(rects[0]);
}

void DirtyRectList::Reset(int newMode) {
  mode = newMode;
  count = 0;
  SetRectEmpty(rects[0]);
}

int DirtyRectList::Add(const RECT& rect) {
  if (count >= max) return count;
  if (mode == 0) {
    UnionRect(rects[0], rects[0], rect);
    count = 1;
    return count;
  }
  for (int i = 0; i < count; ++i) {
    const RECT& held = rects[i];
    if (rect.left >= held.left && rect.top >= held.top && rect.right <= held.right && rect.bottom <= held.bottom)
      return count;
  }
  // Covered entries are emptied but keep their slot: {0,0,10,10} followed by {0,0,20,20} leaves a
  // count of 2.
  for (int i = 0; i < count; ++i) {
    RECT& held = rects[i];
    if (held.left >= rect.left && held.top >= rect.top && held.right <= rect.right && held.bottom <= rect.bottom)
      SetRectEmpty(held);
  }
  rects[count++] = rect;
  return count;
}
