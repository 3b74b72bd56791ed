// The pixels text is drawn into: any image the engine holds, seen as rows from the top.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// top is the first pixel of the top row; adding pitch (signed) moves one row down, so top-down
// and bottom-up images look alike. Pixel forms by bitCount: 8 = an index into a grey palette
// (entry i is grey i), 16 = x:5:5:5, 32 = bytes blue, green, red and a fourth byte.
struct PixelTarget {
  std::uint8_t* top = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t pitch = 0;
  int bitCount = 32;

  std::uint8_t* Row(int y) const { return top + pitch * y; }
};

// The pixel value a COLORREF (0x00BBGGRR) has in a target: the nearest grey for 8 bits, bit 15
// clear for 16 bits and a fourth byte of 0 for 32 bits, as text output leaves them.
std::uint32_t PixelValue(int bitCount, std::uint32_t colorref);

// Sets the pixels left to right (exclusive) of row y to a pixel value, clipped to the target.
void FillSpan(const PixelTarget& target, int y, int left, int right, std::uint32_t value);

// Fills (left, top)-(right, bottom), right and bottom exclusive, clipped to the target.
void FillPixels(const PixelTarget& target, int left, int top, int right, int bottom, std::uint32_t colorref);

// Moves the pixels of a box by dy rows (negative: up) within the box itself, as a window scroll
// does; the rows the move uncovers keep what they held. The box is clipped to the target.
void ScrollRows(const PixelTarget& target, int left, int top, int right, int bottom, int dy);

}  // namespace platform
