/*
 * Moves and searches rectangles and swaps memory blocks, keeping no state.
 */
#include "foundation/misc.h"

#include <cstdint>
#include <cstring>

// A rectangle from 10 to 30 moved to x = 50 shifts both edges by 40, to 50 and 70.
void MoveRectTo(RECT& rect, int x, int y) { OffsetRect(rect, x - rect.left, y - rect.top); }

int FindRectAt(const RECT* rects, int count, int x, int y) {
  for (int i = 0; i < count; ++i) {
    const RECT& r = rects[i];
    // x <= right - 1, written so that an edge of INT32_MIN cannot overflow.
    if (r.left <= x && x < r.right && r.top <= y && y < r.bottom) return i;
  }
  return -1;
}

void SwapMemory(void* a, void* b, std::size_t n) {
  auto* pa = static_cast<unsigned char*>(a);
  auto* pb = static_cast<unsigned char*>(b);
  // Whole words first, single bytes after: n = 10 takes two words and two bytes. memcpy allows any
  // alignment of a and b.
  for (; n >= 4; n -= 4, pa += 4, pb += 4) {
    std::uint32_t wa, wb;
    std::memcpy(&wa, pa, 4);
    std::memcpy(&wb, pb, 4);
    std::memcpy(pa, &wb, 4);
    std::memcpy(pb, &wa, 4);
  }
  for (; n > 0; --n, ++pa, ++pb) {
    unsigned char t = *pa;
    *pa = *pb;
    *pb = t;
  }
}

void NullFunction() {}
