/*
 * Rewrites rectangles of 16-bit pixels by running one small step over each pixel. An entry point
 * picks a group size, 2 or 4, and a lambda that gives the new pixel from the old one; ForEachRow
 * does the walking and storing. The group size changes only how many pixels move per access, so
 * both forms of an operation must keep the same step.
 */
#include "pixel/fill16.h"

#include <cstring>

namespace {

// Applies step to each row's pixels in groups of Group words (as one wide access), then the rest
// of the row one pixel at a time.
template <int Group, typename Step>
void ForEachRow(void* first, int width, std::ptrdiff_t pitch, int height, Step step) {
  if (width <= 0 || height <= 0) return;
  auto* row = static_cast<std::byte*>(first);
  for (int y = 0; y < height; ++y, row += pitch) {
    auto* p = reinterpret_cast<std::uint16_t*>(row);
    int x = 0;
    // With Group 4 and width 7 this takes pixels 0 to 3 and stops at x = 4, since 4 + 4 exceeds 7;
    // the loop below finishes pixels 4 to 6.
    for (; x + Group <= width; x += Group) {
      std::uint16_t words[Group];
      std::memcpy(words, p + x, sizeof words);
      for (std::uint16_t& w : words) w = step(w);
      std::memcpy(p + x, words, sizeof words);
    }
    for (; x < width; ++x) p[x] = step(p[x]);
  }
}

}  // namespace

void FillRect16(void* first, int width, std::ptrdiff_t pitch, std::uint32_t value, int height) {
  // Only the low 16 bits count: 0x12345678 fills with 0x5678.
  auto v = static_cast<std::uint16_t>(value);
  ForEachRow<2>(first, width, pitch, height, [v](std::uint16_t) { return v; });
}

void FillRect16Mmx(void* first, int width, std::ptrdiff_t pitch, std::uint32_t value, int height) {
  auto v = static_cast<std::uint16_t>(value);
  ForEachRow<4>(first, width, pitch, height, [v](std::uint16_t) { return v; });
}

void SetTransparentBit16(void* first, int width, std::ptrdiff_t pitch, int height) {
  // 0x1234 becomes 0x9234.
  ForEachRow<2>(first, width, pitch, height, [](std::uint16_t p) { return static_cast<std::uint16_t>(p | 0x8000); });
}

void SetTransparentBit16Mmx(void* first, int width, std::ptrdiff_t pitch, int height) {
  ForEachRow<4>(first, width, pitch, height, [](std::uint16_t p) { return static_cast<std::uint16_t>(p | 0x8000); });
}

void ClearTransparentBit16(void* first, int width, std::ptrdiff_t pitch, int height) {
  ForEachRow<2>(first, width, pitch, height, [](std::uint16_t p) { return static_cast<std::uint16_t>(p & 0x7fff); });
}

void ClearTransparentBit16Mmx(void* first, int width, std::ptrdiff_t pitch, int height) {
  ForEachRow<4>(first, width, pitch, height, [](std::uint16_t p) { return static_cast<std::uint16_t>(p & 0x7fff); });
}
