/*
 * Runs the plain and MMX versions of the 16-bit fill and flag routines on small pixel buffers and
 * checks both the pixels written and the neighbours that must stay as they were. The tests reach
 * the routines through function pointers of one shared signature, so a single body serves both
 * forms. Pitches are passed in bytes while buffers are indexed in pixels, hence the repeated
 * kStride * 2.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pixel/fill16.h"

namespace {

using Fill = void (*)(void*, int, std::ptrdiff_t, std::uint32_t, int);
using Flag = void (*)(void*, int, std::ptrdiff_t, int);

// Row length in pixels: a width of 11 starting at column 1 still leaves columns 0 and 12 as
// guards.
constexpr int kStride = 13;

}  // namespace

TEST(Fill16, BothFormsTouchOnlyTheRectangleForWidths1To11) {
  for (int width = 1; width <= 11; ++width) {
    std::vector<std::uint16_t> results[2];
    int form = 0;
    for (Fill fill : {FillRect16, FillRect16Mmx}) {
      std::vector<std::uint16_t> pixels(kStride * 3, 0x1111);
      // The rectangle starts at row 1, column 1 of three rows and covers rows 1 and 2.
      fill(pixels.data() + kStride + 1, width, kStride * 2, 0x8000, 2);
      for (int x = 0; x < kStride; ++x) {
        EXPECT_EQ(pixels[x], 0x1111);  // the row above is untouched
        bool inside = x >= 1 && x <= width;
        EXPECT_EQ(pixels[kStride + x], inside ? 0x8000 : 0x1111) << width << " " << x;
        EXPECT_EQ(pixels[2 * kStride + x], inside ? 0x8000 : 0x1111) << width << " " << x;
      }
      results[form++] = pixels;
    }
    EXPECT_EQ(results[0], results[1]);
  }
}

TEST(Fill16, SetThenClearRestoresPixelsWithoutTheFlag) {
  const Flag sets[] = {SetTransparentBit16, SetTransparentBit16Mmx};
  const Flag clears[] = {ClearTransparentBit16, ClearTransparentBit16Mmx};
  for (int form = 0; form < 2; ++form) {
    std::vector<std::uint16_t> pixels(kStride * 2);
    // The values reach at most 25 * 977 = 24425, so bit 15 starts clear and clearing it later must
    // give back the original exactly.
    for (int i = 0; i < kStride * 2; ++i) pixels[i] = static_cast<std::uint16_t>((i * 977) & 0x7fff);
    std::vector<std::uint16_t> original = pixels;
    sets[form](pixels.data(), 11, kStride * 2, 2);
    for (int x = 0; x < 11; ++x) EXPECT_EQ(pixels[x], original[x] | 0x8000);
    EXPECT_EQ(pixels[11], original[11]);
    clears[form](pixels.data(), 11, kStride * 2, 2);
    EXPECT_EQ(pixels, original);
  }
}

TEST(Fill16, NegativePitchFillsUpwardAndEmptyRectanglesDrawNothing) {
  for (Fill fill : {FillRect16, FillRect16Mmx}) {
    std::vector<std::uint16_t> pixels(kStride * 2, 7);
    // Starts on the second row and steps back 26 bytes, so the second row drawn is row 0.
    fill(pixels.data() + kStride, 3, -kStride * 2, 0, 2);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[kStride + 2], 0);
    EXPECT_EQ(pixels[3], 7);
    fill(pixels.data(), 0, kStride * 2, 5, 2);
    fill(pixels.data(), 3, kStride * 2, 5, 0);
    EXPECT_EQ(pixels[0], 0);
  }
}
