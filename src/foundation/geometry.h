// RECT and POINT with the Windows semantics the engine relies on: right and bottom exclusive,
// a union ignores empty rectangles, an empty intersection is 0,0,0,0.
#pragma once

#include <algorithm>
#include <cstdint>

struct POINT {
  std::int32_t x, y;
};

struct SIZE {
  std::int32_t cx, cy;
};

struct RECT {
  std::int32_t left, top, right, bottom;
  bool operator==(const RECT&) const = default;
};

inline bool IsRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

inline void SetRect(RECT& r, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  r = RECT{left, top, right, bottom};
}

inline void SetRectEmpty(RECT& r) { r = RECT{0, 0, 0, 0}; }

inline void OffsetRect(RECT& r, std::int32_t dx, std::int32_t dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

inline bool PtInRect(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Writes the intersection to out; false (and out 0,0,0,0) when it is empty.
inline bool IntersectRect(RECT& out, const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (IsRectEmpty(r)) {
    SetRectEmpty(out);
    return false;
  }
  out = r;
  return true;
}

// Writes the smallest rectangle holding both to out, ignoring an empty one; false when both are empty.
inline bool UnionRect(RECT& out, const RECT& a, const RECT& b) {
  bool emptyA = IsRectEmpty(a), emptyB = IsRectEmpty(b);
  if (emptyA && emptyB) {
    SetRectEmpty(out);
    return false;
  }
  if (emptyA) out = b;
  else if (emptyB) out = a;
  else out = RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
  return true;
}
