// Rectangle helpers of 16-bit pictures: fill with one pixel value, set or clear the transparent
// flag (bit 15). A rectangle is its first pixel, its width, the signed byte distance from a row to
// the one below it, and its height; an empty one draws nothing. The Mmx forms work four pixels at
// a time and give the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>

void FillRect16(void* first, int width, std::ptrdiff_t pitch, std::uint32_t value, int height);
void FillRect16Mmx(void* first, int width, std::ptrdiff_t pitch, std::uint32_t value, int height);
void SetTransparentBit16(void* first, int width, std::ptrdiff_t pitch, int height);
void SetTransparentBit16Mmx(void* first, int width, std::ptrdiff_t pitch, int height);
void ClearTransparentBit16(void* first, int width, std::ptrdiff_t pitch, int height);
void ClearTransparentBit16Mmx(void* first, int width, std::ptrdiff_t pitch, int height);
