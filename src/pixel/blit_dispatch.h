// What a surface's Blt does once it has clipped its rectangles: adjusts a copy of the caller's
// parameters, settles the shortcuts and the mask, picks the table entry and calls the routine.
//
// The per-pixel drawing of quads and triangles uses the same pieces: PrepareBlitParams16/32 once,
// then TableEntry(Blit16Table or Blit32Table, params.flags) with width 1, height 1 and pitches 0;
// a null entry draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/blit.h"

// The pixels of one picture as the routines address them.
struct PixelPlane {
  void* top = nullptr;       // first pixel of the top picture row
  std::ptrdiff_t pitch = 0;  // signed bytes from one row to the next one down (negative: bottom-up)
  int width = 0;
  int height = 0;
  int bitCount = 0;  // 16 or 32
};

// Address of column x of picture row y.
inline void* PixelAddress(const PixelPlane& plane, int x, int y) {
  return static_cast<std::byte*>(plane.top) + static_cast<std::ptrdiff_t>(y) * plane.pitch +
         static_cast<std::ptrdiff_t>(x) * (plane.bitCount / 8);
}

enum class BlitResult {
  Failed,        // Blt returns false; nothing drawn, nothing recorded as changed
  NothingDrawn,  // Blt returns true without recording a change
  Drawn,         // Blt returns true and adds the destination rectangle to its update rectangle
};

// The copy of the caller's parameters (null: a plain copy) that 16-bit routines read: bit 15 added
// to andMask, bit 17 turned into maskXor (all ones, else 0) and cleared, the level clamped to the
// op's range.
BlitParams PrepareBlitParams16(const BlitParams* params);
// The copy that 32-bit routines read: bit 17 cleared, andMask all ones unless bit 18 is set and its
// fourth byte always 0xff, the level clamped to the op's range (ops 1, 2, 5: 0-512; 3, 4, 10, 11: 0-256).
BlitParams PrepareBlitParams32(const BlitParams* params);

// Draws the width x height rectangle at (srcX, srcY) of `src` onto (dstX, dstY) of `dst`; both
// rectangles lie inside their pictures. `mask` is the picture of params->maskImage (null when it
// has none): the rule ops need one of the destination's depth that covers the source rectangle,
// else the blit fails.
BlitResult Blit16Rect(const PixelPlane& dst, int dstX, int dstY, const PixelPlane& src, int srcX, int srcY,
                      int width, int height, const PixelPlane* mask, const BlitParams* params);
// The same for 32-bit pictures. Op 2 in row mode 0 without bit 28: level 0 draws nothing, level
// 256 draws a plain copy. With g_UseMmx the MMX entry draws the even part of the width and the
// plain entry an odd last column.
BlitResult Blit32Rect(const PixelPlane& dst, int dstX, int dstY, const PixelPlane& src, int srcX, int srcY,
                      int width, int height, const PixelPlane* mask, const BlitParams* params);
