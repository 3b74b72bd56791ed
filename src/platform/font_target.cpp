/*
 * Fills spans and boxes and shifts rows in a pixel buffer, clipping to its edges first so that
 * callers may pass coordinates outside it; right and bottom are exclusive.
 */
#include "platform/font_target.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Shrinks the box in place and returns false when nothing is left to draw or the target has no
// pixels.
bool ClipBox(const PixelTarget& target, int& left, int& top, int& right, int& bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, target.width);
  bottom = std::min(bottom, target.height);
  return target.top && left < right && top < bottom;
}

}  // namespace

std::uint32_t PixelValue(int bitCount, std::uint32_t colorref) {
  // A COLORREF keeps red in its low byte. Pure red, 0x0000FF, becomes 85 at 8 bits, 0x7C00 at 16
  // and 0xFF0000 at 32.
  std::uint32_t r = colorref & 0xFF, g = colorref >> 8 & 0xFF, b = colorref >> 16 & 0xFF;
  switch (bitCount) {
    case 8: return (r + g + b + 1) / 3;
    case 16: return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    default: return r << 16 | g << 8 | b;
  }
}

void FillSpan(const PixelTarget& target, int y, int left, int right, std::uint32_t value) {
  if (!target.top || y < 0 || y >= target.height) return;
  left = std::max(left, 0);
  right = std::min(right, target.width);
  if (left >= right) return;
  std::uint8_t* row = target.Row(y);
  switch (target.bitCount) {
    case 8: std::memset(row + left, static_cast<int>(value), right - left); break;
    case 16: std::fill_n(reinterpret_cast<std::uint16_t*>(row) + left, right - left, static_cast<std::uint16_t>(value)); break;
    default: std::fill_n(reinterpret_cast<std::uint32_t*>(row) + left, right - left, value); break;
  }
}

void FillPixels(const PixelTarget& target, int left, int top, int right, int bottom, std::uint32_t colorref) {
  if (!ClipBox(target, left, top, right, bottom)) return;
  std::uint32_t value = PixelValue(target.bitCount, colorref);
  for (int y = top; y < bottom; ++y) FillSpan(target, y, left, right, value);
}

// Positive dy moves rows down. Rows without a source inside the box keep their old pixels: with
// rows 0 to 9 and dy -3, rows 0 to 6 take 3 to 9, and 7 to 9 stay.
void ScrollRows(const PixelTarget& target, int left, int top, int right, int bottom, int dy) {
  if (!ClipBox(target, left, top, right, bottom) || dy == 0 || std::abs(dy) >= bottom - top) return;
  int bytesPerPixel = target.bitCount / 8;
  std::size_t bytes = static_cast<std::size_t>(right - left) * bytesPerPixel;
  std::size_t offset = static_cast<std::size_t>(left) * bytesPerPixel;
  if (dy < 0) {
    for (int y = top; y < bottom + dy; ++y) std::memmove(target.Row(y) + offset, target.Row(y - dy) + offset, bytes);
  } else {
    // Moving down runs from the bottom up, so each source row is read before it is overwritten.
    for (int y = bottom - 1; y >= top + dy; --y) std::memmove(target.Row(y) + offset, target.Row(y - dy) + offset, bytes);
  }
}

}  // namespace platform
