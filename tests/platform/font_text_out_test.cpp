/*
 * Draws code page 932 text into small in-memory buffers and compares them pixel by pixel with what
 * the font's own glyph data predicts. Covered turns a glyph's runs into buffer coordinates, and
 * TextOut must colour those pixels and leave the rest to the background rules. The returned pen
 * position is checked against the glyph advances. The last test needs no font: it moves numbered
 * rows with ScrollRows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/font.h"
#include "support/pixel_buffer.h"

namespace {

using support::PixelBuffer;

std::unique_ptr<platform::Font> Gothic(int height) { return platform::Font::Create("ＭＳ ゴシック", height); }

// The pixels a glyph's runs cover when its cell's top-left is at (x, y).
std::set<std::pair<int, int>> Covered(platform::Font& font, std::uint32_t code, int x, int y) {
  std::set<std::pair<int, int>> pixels;
  // Run rows count from the baseline, negative above it, so the ascent turns them into rows from
  // the cell's top. With an ascent of 28, a run at y -20 in a cell at y 3 lies in row 11. The
  // right end is exclusive.
  for (const auto& run : font.Bilevel(code).runs)
    for (int px = run.left; px < run.right; ++px) pixels.insert({x + px, y + font.Ascent() + run.y});
  return pixels;
}

TEST(PixelValue, MapsAColorrefToEachForm) {
  EXPECT_EQ(platform::PixelValue(8, 0x0F0F0F), 15u);
  EXPECT_EQ(platform::PixelValue(8, 0xFFFFFF), 255u);
  // A COLORREF holds red in its low byte and blue in its third. In 16 bits each colour has five
  // bits with red on top, so full red is 31 << 10 = 0x7C00.
  EXPECT_EQ(platform::PixelValue(16, 0x0000FF), 0x7C00u);  // red
  EXPECT_EQ(platform::PixelValue(16, 0xFF0000), 0x001Fu);  // blue
  EXPECT_EQ(platform::PixelValue(32, 0x112233), 0x00332211u);
}

TEST(TextOut, TransparentOutputSetsOnlyTheGlyphsPixelsOpaque) {
  std::unique_ptr<platform::Font> font = Gothic(32);
  PixelBuffer buffer(64, 40, 32, 0xFF102030);
  int penX = font->TextOut(buffer.Target(), 5, 3, "あ", 0x00FFFF);  // yellow
  EXPECT_EQ(penX, 5 + font->Bilevel(0x82A0).advance);
  std::set<std::pair<int, int>> covered = Covered(*font, 0x82A0, 5, 3);
  ASSERT_FALSE(covered.empty());
  // Yellow arrives with a zero top byte while the background has 0xFF there, so a drawn pixel
  // cannot be mistaken for an untouched one.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x)
      EXPECT_EQ(buffer.At(x, y), covered.count({x, y}) ? 0x00FFFF00u : 0xFF102030u) << x << "," << y;
}

TEST(TextOut, OpaqueOutputFillsTheCellsAndWritesOnlyTwoValues) {
  std::unique_ptr<platform::Font> font = Gothic(128);
  // 0xAA is neither the text value 15 nor the cell value 0, so a write outside the cells shows.
  PixelBuffer buffer(300, 140, 8, 0xAA);
  int penX = font->TextOut(buffer.Target(), 2, 4, "Aあ", 0x0F0F0F, 0x000000);
  int cellRight = 2 + font->Bilevel('A').advance + font->Bilevel(0x82A0).advance;
  EXPECT_EQ(penX, cellRight);
  int lit = 0;
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 300; ++x) {
      bool inCell = x >= 2 && x < cellRight && y >= 4 && y < 4 + 128;
      std::uint32_t v = buffer.At(x, y);
      if (inCell) EXPECT_TRUE(v == 0 || v == 15) << x << "," << y;
      else EXPECT_EQ(v, 0xAAu) << x << "," << y;
      lit += v == 15;
    }
  // Cells filled with 0 alone would pass the checks above; this requires real glyph pixels.
  EXPECT_GT(lit, 500);
}

TEST(TextOut, BottomUpTargetsMatchTopDownOnes) {
  std::unique_ptr<platform::Font> font = Gothic(20);
  PixelBuffer topDown(48, 24, 16, 0x8000), bottomUp(48, 24, 16, 0x8000, true);
  font->TextOut(topDown.Target(), 1, 1, "\x87\x40x", 0x00FF00);
  font->TextOut(bottomUp.Target(), 1, 1, "\x87\x40x", 0x00FF00);
  int lit = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 48; ++x) {
      EXPECT_EQ(topDown.At(x, y), bottomUp.At(x, y));
      // 0x03E0 is full green in the 16-bit form, 31 << 5.
      lit += topDown.At(x, y) == 0x03E0;
    }
  EXPECT_GT(lit, 20);
}

TEST(TextOut, ClipsAtEveryEdge) {
  std::unique_ptr<platform::Font> font = Gothic(32);
  // The glyph's middle, from its cell's top-left.
  std::set<std::pair<int, int>> atOrigin = Covered(*font, 0x8160, 0, 0);
  ASSERT_FALSE(atOrigin.empty());
  // Pairs compare by x first, so these are the leftmost and rightmost pixels; the middle row is
  // the average of all the rows instead.
  auto [minX, maxX] = std::minmax_element(atOrigin.begin(), atOrigin.end());
  int midX = (minX->first + maxX->first) / 2, midY = 0;
  for (const auto& [x, y] : atOrigin) midY += y;
  midY /= static_cast<int>(atOrigin.size());
  // Centred on the top-left corner, then on the bottom-right one: a run cut at an edge must not
  // wrap into the neighbouring row, so every pixel is checked.
  const int width = 10, height = 8;
  std::set<std::pair<int, int>> covered = Covered(*font, 0x8160, -midX, -midY);
  // The set also holds positions outside the buffer. The loop below never asks for them, so they
  // stand for what clipping must drop.
  covered.merge(Covered(*font, 0x8160, width - midX, height - midY));
  PixelBuffer buffer(width, height, 32, 0xFFFFFFFF);
  font->TextOut(buffer.Target(), -midX, -midY, "\x81\x60", 0x000000);
  font->TextOut(buffer.Target(), width - midX, height - midY, "\x81\x60", 0x000000);
  int lit = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      EXPECT_EQ(buffer.At(x, y) == 0, covered.count({x, y}) == 1) << x << "," << y;
      lit += buffer.At(x, y) == 0;
    }
  EXPECT_GT(lit, 4);
}

TEST(TextOut, InvalidCodesAndALoneLeadByteOnlyAdvance) {
  std::unique_ptr<platform::Font> font = Gothic(16);
  PixelBuffer buffer(64, 16, 8, 0);
  int half = font->Bilevel(' ').advance;
  // The unassigned pair has no glyph, but an opaque background still fills its cell. The second
  // call has no background, so it must leave that fill as it is.
  EXPECT_EQ(font->TextOut(buffer.Target(), 0, 0, "\x85\x40", 0xFFFFFF, 0x808080), 2 * half);
  EXPECT_EQ(font->TextOut(buffer.Target(), 0, 0, "\x81", 0xFFFFFF), half);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) EXPECT_EQ(buffer.At(x, y), x < 2 * half ? 0x80u : 0u);
}

TEST(ScrollRows, MovesOnlyTheBoxAndKeepsTheUncoveredRows) {
  PixelBuffer buffer(6, 8, 32);
  // Each value names the place it came from: (1, 2) starts as 33 and must hold 65, the value of
  // (1, 4), after the scroll.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 6; ++x) buffer.Set(x, y, y * 16 + x);
  // Right and bottom are exclusive. Rows 2-4 take rows 4-6, while rows 5 and 6 keep their old
  // pixels.
  platform::ScrollRows(buffer.Target(), 1, 2, 4, 7, -2);  // box x 1-3, rows 2-6
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 6; ++x) {
      bool moved = x >= 1 && x < 4 && y >= 2 && y < 5;
      EXPECT_EQ(buffer.At(x, y), static_cast<std::uint32_t>((moved ? y + 2 : y) * 16 + x)) << x << "," << y;
    }
  platform::ScrollRows(buffer.Target(), 0, 0, 6, 8, 1);  // down, 8-bit and bottom-up alike
  for (int x = 0; x < 6; ++x) EXPECT_EQ(buffer.At(x, 0), buffer.At(x, 1));
  PixelBuffer bottomUp(4, 4, 8, 0, true);
  for (int y = 0; y < 4; ++y) bottomUp.Set(0, y, y);
  // Rows 0, 1, 2, 3 become 1, 2, 3, 3.
  platform::ScrollRows(bottomUp.Target(), 0, 0, 4, 4, -1);
  EXPECT_EQ(bottomUp.At(0, 0), 1u);
  EXPECT_EQ(bottomUp.At(0, 2), 3u);
  EXPECT_EQ(bottomUp.At(0, 3), 3u);
  platform::ScrollRows(bottomUp.Target(), 0, 0, 4, 4, -4);  // a whole box's height moves nothing
  EXPECT_EQ(bottomUp.At(0, 0), 1u);
}

}  // namespace
