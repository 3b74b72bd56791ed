// The runs of on/off glyphs, built a word of pixels at a time, against a pixel-by-pixel reading
// of the same bitmaps.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

#include "platform/font.h"
#include "platform/font_codes.h"
#include "platform/font_outline.h"

namespace platform {

bool operator==(const BilevelGlyph::Run& a, const BilevelGlyph::Run& b) {
  return a.y == b.y && a.left == b.left && a.right == b.right;
}

void PrintTo(const BilevelGlyph::Run& run, std::ostream* out) {
  *out << "{" << run.y << ", " << run.left << ", " << run.right << "}";
}

}  // namespace platform

namespace {

using Runs = std::vector<platform::BilevelGlyph::Run>;

// Each pixel tested on its own; a run closes at the first clear pixel or at the width.
Runs ReferenceRuns(const std::uint8_t* bits, std::ptrdiff_t pitch, int width, int rows, int dx, int dy) {
  Runs runs;
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* row = bits + pitch * y;
    int start = -1;
    for (int x = 0; x <= width; ++x) {
      bool set = x < width && (row[x >> 3] & (0x80 >> (x & 7)));
      if (set && start < 0) start = x;
      if (!set && start >= 0) {
        runs.push_back({y + dy, start + dx, x + dx});
        start = -1;
      }
    }
  }
  return runs;
}

Runs WordRuns(const std::uint8_t* bits, std::ptrdiff_t pitch, int width, int rows, int dx, int dy) {
  Runs runs;
  platform::AppendBilevelRuns(bits, pitch, width, rows, dx, dy, runs);
  return runs;
}

// A bitmap of one row per pattern, rows padded with set bits past the width (which must not
// count) and a spare byte.
struct Bitmap {
  Bitmap(int width, int rows) : width(width), rows(rows), pitch((width + 7) / 8 + 1), bits(pitch * rows, 0) {
    for (int y = 0; y < rows; ++y)
      for (int x = width; x < pitch * 8; ++x) Set(x, y);
  }
  void Set(int x, int y) { bits[y * pitch + (x >> 3)] |= static_cast<std::uint8_t>(0x80 >> (x & 7)); }
  void Fill(int left, int right, int y) {
    for (int x = left; x < right; ++x) Set(x, y);
  }
  int width, rows;
  std::ptrdiff_t pitch;
  std::vector<std::uint8_t> bits;
};

TEST(BilevelRuns, EdgePatternsMatchPixelByPixelReading) {
  std::mt19937 random(22);
  for (int width : {1, 2, 7, 8, 9, 15, 16, 17, 31, 63, 64, 65, 100, 127, 128, 129, 191, 192, 193}) {
    Bitmap bitmap(width, 16);
    // Row 0 stays empty.
    bitmap.Fill(0, width, 1);                          // full row
    bitmap.Set(0, 2);                                  // first pixel alone
    bitmap.Set(width - 1, 3);                          // last pixel alone
    for (int x = 0; x < width; x += 2) bitmap.Set(x, 4);  // every other pixel
    for (int edge = 8; edge < width; edge += 8) {
      bitmap.Fill(edge - 1, edge + 1, 5);              // runs across byte edges
      bitmap.Fill(edge - 8, edge, 6);                  // runs that are whole bytes
      bitmap.Set(edge, 7);                             // runs starting at a byte edge
    }
    bitmap.Fill(std::min(width, 60), std::min(width, 70), 8);  // across the first word edge
    bitmap.Fill(1, width, 9);                          // to the end
    bitmap.Fill(0, width - 1, 10);                     // from the start
    for (int y = 11; y < 16; ++y) {                    // random, thin to dense
      std::bernoulli_distribution set(0.15 * (y - 10));
      for (int x = 0; x < width; ++x)
        if (set(random)) bitmap.Set(x, y);
    }
    Runs expected = ReferenceRuns(bitmap.bits.data(), bitmap.pitch, width, bitmap.rows, -3, -12);
    EXPECT_EQ(WordRuns(bitmap.bits.data(), bitmap.pitch, width, bitmap.rows, -3, -12), expected) << width;
  }
}

TEST(BilevelRuns, AppendAfterRunsAlreadyThere) {
  Bitmap bitmap(20, 1);
  bitmap.Fill(3, 17, 0);
  Runs runs{{-1, 0, 2}};
  platform::AppendBilevelRuns(bitmap.bits.data(), bitmap.pitch, 20, 1, 5, 4, runs);
  EXPECT_EQ(runs, (Runs{{-1, 0, 2}, {4, 8, 22}}));
}

// FreeType's on/off renders of the installed faces, read both ways.
TEST(BilevelRuns, GlyphsOfSeveralSizesMatchPixelByPixelReading) {
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (const char* faceName : {"ＭＳ 明朝", "ＭＳ ゴシック"}) {
    std::unique_ptr<platform::Font> font = platform::Font::Create(faceName, 16);
    ASSERT_TRUE(font);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, font->File().path.c_str(), font->File().index, &face), 0);
    for (int pixels : {7, 12, 16, 33, 64, 128, 200}) {
      FT_Set_Pixel_Sizes(face, 0, pixels);
      for (std::uint32_t code : {0x82A0u, 0x889Fu, 0x8740u, 0x815Cu, std::uint32_t{'W'}, std::uint32_t{'g'}}) {
        ASSERT_EQ(FT_Load_Char(face, platform::CodeToUnicode(code), FT_LOAD_TARGET_MONO | FT_LOAD_RENDER), 0);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        ASSERT_EQ(bitmap.pixel_mode, FT_PIXEL_MODE_MONO);
        int width = static_cast<int>(bitmap.width), rows = static_cast<int>(bitmap.rows);
        int dx = face->glyph->bitmap_left, dy = -face->glyph->bitmap_top;
        Runs expected = ReferenceRuns(bitmap.buffer, bitmap.pitch, width, rows, dx, dy);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(WordRuns(bitmap.buffer, bitmap.pitch, width, rows, dx, dy), expected)
            << faceName << " " << pixels << " " << std::hex << code;
      }
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

}  // namespace

namespace {

using Pixels = std::vector<std::pair<int, int>>;  // (x, y) from the pen, row by row

Pixels PixelsOfRuns(const platform::BilevelGlyph& glyph) {
  Pixels pixels;
  for (const auto& run : glyph.runs)
    for (int x = run.left; x < run.right; ++x) pixels.push_back({x, run.y});
  return pixels;
}

Pixels PixelsOfBits(const platform::BilevelBits& bits) {
  Pixels pixels;
  for (int y = 0; y < bits.rows; ++y)
    for (int x = 0; x < 64 * bits.wordsPerRow; ++x)
      if (bits.words[y * bits.wordsPerRow + x / 64] >> (63 - x % 64) & 1) pixels.push_back({bits.left + x, bits.top + y});
  return pixels;
}

// The bit rows are the runs' pixels and no others (none past the width), for glyphs narrower
// and wider than a word, a blank and a code without a character.
TEST(BilevelBits, RenderedBitsHoldThePixelsOfTheRuns) {
  for (const char* faceName : {"ＭＳ 明朝", "ＭＳ ゴシック"})
    for (int height : {7, 16, 33, 64, 128, 200}) {
      std::unique_ptr<platform::Font> font = platform::Font::Create(faceName, height);
      ASSERT_TRUE(font);
      for (std::uint32_t code : {0x82A0u, 0x889Fu, 0x815Cu, std::uint32_t{'W'}, std::uint32_t{'g'}, std::uint32_t{' '}, 0x8540u}) {
        platform::BilevelBits bits;
        ASSERT_TRUE(font->RenderBilevelBits(code, bits));
        Pixels expected = PixelsOfRuns(font->Bilevel(code));
        EXPECT_EQ(PixelsOfBits(bits), expected) << faceName << " " << height << " " << std::hex << code;
        EXPECT_EQ(expected.empty(), code == ' ' || code == 0x8540u) << std::hex << code;
      }
    }
}

}  // namespace
