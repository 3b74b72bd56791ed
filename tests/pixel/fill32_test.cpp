/*
 * Checks the 32-bit fill routines and the transparency OR by counting how many pixels hold the new
 * value and probing pixels at the edges. Rectangles are walked both downward and upward, because a
 * negative pitch must reach the same rows. FillRect32Mmx is tested by itself as a fill of whole
 * pixel pairs, and FillPixels32 as the call that completes odd widths whichever form g_UseMmx
 * selects.
 */
#include "pixel/fill32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pixel/blit.h"

namespace {

constexpr std::uint32_t kOld = 0xf0a0b0c0, kNew = 0x11223344;

// A 9 x 4 picture; the rectangle's first pixel is at (1, 1), or at (1, 2) walking upward.
struct Canvas {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(36, kOld);
  // Both starting points make a two-row rectangle cover rows 1 and 2, so the same expectations
  // hold in either direction.
  void* First(bool upward) { return &pixels[upward ? 2 * 9 + 1 : 9 + 1]; }
  static std::ptrdiff_t Pitch(bool upward) { return (upward ? -9 : 9) * 4; }
  int Count(std::uint32_t v) const { return int(std::count(pixels.begin(), pixels.end(), v)); }
};

TEST(Fill32, FillsExactlyTheRectangle) {
  for (bool upward : {false, true}) {
    Canvas c;
    FillRect32(c.First(upward), 3, Canvas::Pitch(upward), kNew, 2);
    EXPECT_EQ(c.Count(kNew), 6);
    for (int x = 1; x < 4; ++x) {
      EXPECT_EQ(c.pixels[9 + x], kNew);
      EXPECT_EQ(c.pixels[18 + x], kNew);
    }
  }
}

// Width equals pitch here, so the rows form one unbroken run of 20 pixels. The extra pixel at each
// end catches a run that starts early or ends late.
TEST(Fill32, RowsThatFollowEachOtherInBothDirections) {
  for (bool upward : {false, true}) {
    std::vector<std::uint32_t> pixels(5 * 4 + 2, kOld);
    std::uint32_t* inner = &pixels[1];
    FillRect32(upward ? inner + 3 * 5 : inner, 5, (upward ? -5 : 5) * 4, kNew, 4);
    EXPECT_EQ(pixels.front(), kOld);
    EXPECT_EQ(pixels.back(), kOld);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kNew), 20);
  }
}

TEST(Fill32, EmptyRectanglesDrawNothing) {
  Canvas c;
  FillRect32(c.First(false), 0, Canvas::Pitch(false), kNew, 2);
  FillRect32(c.First(false), 3, Canvas::Pitch(false), kNew, 0);
  FillRect32Mmx(c.First(false), 0, Canvas::Pitch(false), kNew, 2);
  FillRect32Mmx(c.First(false), 4, Canvas::Pitch(false), kNew, 0);
  FillPixels32(c.First(false), 0, Canvas::Pitch(false), kNew, 1);
  EXPECT_EQ(c.Count(kOld), 36);
}

// Of width 7 the pair fill writes 6 pixels and leaves x = 7 alone, so its caller has to draw that
// column.
TEST(Fill32, PairFillLeavesTheOddColumn) {
  Canvas c;
  FillRect32Mmx(c.First(false), 7, Canvas::Pitch(false), kNew, 1);
  EXPECT_EQ(c.Count(kNew), 6);
  EXPECT_EQ(c.pixels[9 + 7], kOld);
  // Row 1 already holds 6 new pixels, so two rows of 6 bring the count to 12, not 18.
  FillRect32Mmx(c.First(true), 6, Canvas::Pitch(true), kNew, 2);
  EXPECT_EQ(c.Count(kNew), 12);
}

TEST(Fill32, SurfaceFillCoversOddWidthsInBothForms) {
  // g_UseMmx is global, so its value is put back for the tests that follow.
  int saved = g_UseMmx;
  for (int mmx : {0, 1}) {
    g_UseMmx = mmx;
    Canvas c;
    FillPixels32(c.First(true), 7, Canvas::Pitch(true), kNew, 2);
    EXPECT_EQ(c.Count(kNew), 14);
    EXPECT_EQ(c.pixels[9 + 7], kNew);
    EXPECT_EQ(c.pixels[18 + 8], kOld);
  }
  g_UseMmx = saved;
}

TEST(Fill32, OrTransparency) {
  Canvas c;
  OrTransparencyRect32(c.First(false), 3, Canvas::Pitch(false), 2, 0);
  EXPECT_EQ(c.Count(kOld), 36);
  OrTransparencyRect32(c.First(false), 3, Canvas::Pitch(false), 2, 0x0f);
  EXPECT_EQ(c.Count(0xffa0b0c0), 6);  // 0xf0 | 0x0f
  Canvas d;
  d.pixels.assign(36, 0x00123456);
  OrTransparencyRect32(d.First(true), 2, Canvas::Pitch(true), 2, 255);
  EXPECT_EQ(d.Count(0xff123456), 4);
  EXPECT_EQ(d.pixels[18 + 1], 0xff123456);
  EXPECT_EQ(d.pixels[9 + 1], 0xff123456);
  OrTransparencyRect32(d.First(false), 0, Canvas::Pitch(false), 2, 255);
  OrTransparencyRect32(d.First(false), 2, Canvas::Pitch(false), 0, 255);
  EXPECT_EQ(d.Count(0xff123456), 4);
}

}  // namespace
