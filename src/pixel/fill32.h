// Rectangle routines of 32-bit pictures. A rectangle is its first pixel, its width in pixels, the
// signed byte distance from a row to the one below it, and its height; an empty one draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>

// Every pixel becomes `value`.
void FillRect32(void* first, int width, std::ptrdiff_t pitch, std::uint32_t value, int height);
// The same for the width / 2 pairs of each row; never touches an odd last column.
void FillRect32Mmx(void* first, int width, std::ptrdiff_t pitch, std::uint32_t value, int height);
// ORs `value` into every pixel's transparency byte (note the order of the last two arguments).
void OrTransparencyRect32(void* first, int width, std::ptrdiff_t pitch, int height, std::uint8_t value);

// What a 32-bit surface's Fill does: with g_UseMmx the pair fill for the even part of the width
// and the plain fill for an odd last column, else the plain fill alone.
void FillPixels32(void* first, int width, std::ptrdiff_t pitch, std::uint32_t value, int height);
