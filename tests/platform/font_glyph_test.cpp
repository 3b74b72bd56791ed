#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>

#include "platform/font.h"
#include "platform/font_codes.h"

namespace {

TEST(FontCodes, ConvertThroughCodePage932) {
  struct Case {
    std::uint32_t code;
    char32_t expected;
  } cases[] = {
      {'A', U'A'},       {0x82A0, U'あ'},  {0x8160, U'\uFF5E'},  // wave dash as code page 932 has it
      {0x8740, U'①'},    {0xB1, U'\uFF71'},  // NEC row, single-byte kana
      {0x8540, 0},       {0x81, 0},  // unassigned pair, lone lead byte
      {0, 0},            {0x10000, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::CodeToUnicode(c.code), c.expected) << std::hex << c.code;
}

// winAscent and winDescent as the font file has them, read apart from the font layer.
std::pair<long, long> WinMetrics(const std::string& path) {
  FT_Library library;
  FT_Init_FreeType(&library);
  FT_Face face;
  FT_New_Face(library, path.c_str(), 0, &face);
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  std::pair<long, long> metrics{os2->usWinAscent, os2->usWinDescent};
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return metrics;
}

TEST(Font, CellHeightIsWinAscentPlusWinDescent) {
  for (const char* face : {"ＭＳ ゴシック", "ＭＳ 明朝"}) {
    for (int height : {12, 16, 20, 32, 128}) {
      std::unique_ptr<platform::Font> font = platform::Font::Create(face, height);
      ASSERT_TRUE(font);
      auto [winAscent, winDescent] = WinMetrics(font->File().path);
      double scale = static_cast<double>(height) / (winAscent + winDescent);
      EXPECT_EQ(font->Height(), height);
      EXPECT_EQ(font->Ascent(), static_cast<int>(winAscent * scale + 0.5)) << face << " " << height;
      EXPECT_EQ(font->Ascent() + font->Descent(), height);
    }
  }
}

TEST(Font, GreyGlyphsHave65LevelsInPaddedTopDownRows) {
  std::unique_ptr<platform::Font> font = platform::Font::Create("ＭＳ ゴシック", 32);
  for (std::uint32_t code : {0x82A0u, 0x8160u, 0x8740u, std::uint32_t{'g'}}) {
    const platform::GreyGlyph& glyph = font->Grey(code);
    ASSERT_GT(glyph.width, 0) << std::hex << code;
    ASSERT_GT(glyph.height, 0);
    EXPECT_EQ(glyph.stride, (glyph.width + 3) & ~3);
    ASSERT_EQ(glyph.bits.size(), static_cast<std::size_t>(glyph.stride * glyph.height));
    EXPECT_EQ(*std::max_element(glyph.bits.begin(), glyph.bits.end()), 64);
    for (int y = 0; y < glyph.height; ++y)
      for (int x = glyph.width; x < glyph.stride; ++x) EXPECT_EQ(glyph.bits[y * glyph.stride + x], 0);
    // The black box sits inside the cell: below the top, reaching at most the descent.
    EXPECT_LE(glyph.originY, font->Ascent());
    EXPECT_GE(glyph.originY - glyph.height, -font->Descent());
  }
  // "g" descends below the baseline, "あ" does not reach the top of the cell.
  EXPECT_LT(font->Grey('g').originY - font->Grey('g').height, 0);
  EXPECT_LT(font->Grey(0x82A0).originY, font->Ascent());
  // Rows run top-down: the bar of a "T" comes first, its stem last.
  const platform::GreyGlyph& t = font->Grey('T');
  auto ink = [&](int row) {
    return std::accumulate(t.bits.begin() + row * t.stride, t.bits.begin() + (row + 1) * t.stride, 0);
  };
  EXPECT_GT(ink(0), 2 * ink(t.height - 1));
}

TEST(Font, BlankAndInvalidCodesAdvanceWithoutPixels) {
  std::unique_ptr<platform::Font> font = platform::Font::Create("ＭＳ ゴシック", 32);
  int half = font->Bilevel('A').advance;
  EXPECT_GT(half, 0);
  EXPECT_EQ(font->Bilevel(0x82A0).advance, 2 * half);  // a dual-spacing face
  struct Case {
    std::uint32_t code;
    int advance;
  } cases[] = {{' ', half}, {0x8140, 2 * half}, {0x8540, 2 * half}, {0x81, half}, {0, half}};
  for (const Case& c : cases) {
    EXPECT_TRUE(font->Grey(c.code).bits.empty()) << std::hex << c.code;
    EXPECT_TRUE(font->Bilevel(c.code).runs.empty()) << std::hex << c.code;
    EXPECT_EQ(font->Bilevel(c.code).advance, c.advance) << std::hex << c.code;
  }
}

TEST(Font, BilevelGlyphsAtAnyHeight) {
  for (int height : {8, 16, 33, 128}) {
    std::unique_ptr<platform::Font> font = platform::Font::Create("ＭＳ 明朝", height);
    for (std::uint32_t code : {0x82A0u, 0x8160u, 0x8740u, std::uint32_t{'W'}}) {
      const platform::BilevelGlyph& glyph = font->Bilevel(code);
      EXPECT_FALSE(glyph.runs.empty()) << height << " " << std::hex << code;
      for (const auto& run : glyph.runs) EXPECT_LT(run.left, run.right);
    }
  }
}

TEST(Font, CreatesFromALogFontTemplate) {
  platform::LogFont logFont;
  logFont.height = 24;
  logFont.weight = 400;
  std::strcpy(logFont.faceName, "ＭＳ 明朝");
  std::unique_ptr<platform::Font> font = platform::Font::Create(logFont);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Height(), 24);
  EXPECT_EQ(font->File().family, "IPAMincho");
}

// The engine keeps its system font in a global. Run alone in a fresh process, the holder is made
// before FreeType is, so it is destroyed after FreeType's own static: the font must still close.
TEST(Font, HeldInAGlobalUntilExitClosesCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static std::unique_ptr<platform::Font> held;
        held = platform::Font::Create("ＭＳ ゴシック", 16);
        std::exit(held ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
