/*
 * Compares the item under the pointer with the last one hit to decide when the selection follows
 * the pointer. Reset comes before the first Update, as the struct gives its fields no initial
 * values.
 */
#include "dxdraw/menu_hover.h"

#include "dxdraw/draw_view.h"
#include "foundation/misc.h"

void MenuHover::Reset() {
  rawHit = -2;
  lastRawHit = -2;
  previous = -1;
  current = -1;
  changed = 0;
  lastX = -1;
  lastY = -1;
}

std::int32_t MenuHover::Update(const RECT* rects, int count, int x, int y, DrawView* view) {
  if (view) {
    POINT point{x, y};
    view->ScreenToLocal(&point, 1);
    x = point.x;
    y = point.y;
  }
  changed = 0;
  int hit = FindRectAt(rects, count, x, y);
  rawHit = hit;
  if (hit != -1) {
    if (lastRawHit != hit) {
      previous = current;
      current = hit;
      changed = previous != hit;
      lastRawHit = hit;
      return hit;
    }
    // A pointer at rest where it last left the items keeps what other input chose.
    if (x == lastX && y == lastY) return current;
    previous = current;
    current = hit;
    changed = previous != hit;
    return hit;
  }
  // Leaving the items is reported once. After Reset lastRawHit is -2, so a first miss also sets
  // changed.
  if (lastRawHit != -1) {
    previous = current;
    lastRawHit = -1;
    changed = 1;
    current = -1;
  }
  lastX = x;
  lastY = y;
  return current;
}
