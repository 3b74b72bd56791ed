/*
 * Copies rows of 32-bit pixels, as one block when both pitches equal the row length in either
 * direction.
 */
#include "pixel/copy_rows.h"

#include <cstring>

// memmove, since a picture blitted onto itself may overlap its own rows.

void CopyPixelRows(std::byte* dst, const std::byte* src, int width, std::ptrdiff_t dstPitch, std::ptrdiff_t srcPitch,
                   int height) {
  if (width <= 0 || height <= 0) return;
  std::ptrdiff_t row = std::ptrdiff_t{width} * 4;
  if (dstPitch == srcPitch && (dstPitch == row || dstPitch == -row)) {
    // Bottom-up rows begin in memory at the last one: height 3 with pitch -16 gives -32.
    std::ptrdiff_t lowest = dstPitch < 0 ? std::ptrdiff_t{height - 1} * dstPitch : 0;
    std::memmove(dst + lowest, src + lowest, std::size_t(row) * std::size_t(height));
    return;
  }
  for (int y = 0; y < height; ++y) std::memmove(dst + y * dstPitch, src + y * srcPitch, std::size_t(row));
}
