// The text paths over the installed fonts (Debian's IPA fonts, DejaVu Sans Mono) and over box
// glyphs that reach past the scratch square.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dxdraw/image.h"
#include "dxdraw/surface.h"
#include "dxdraw/text_draw.h"
#include "dxdraw/text_font.h"
#include "platform/font_catalog.h"
#include "support/box_font.h"
#include "support/temp_dir.h"

namespace {

// Opacity (255 − transparency) of every pixel of a surface.
std::multiset<int> Opacities(DxDraw::DxSurface& surface) {
  std::multiset<int> values;
  for (int y = 0; y < surface.AbsHeight(); ++y)
    for (int x = 0; x < surface.Width(); ++x) values.insert(255 - surface.PixelAddress(x, y)[3]);
  return values;
}

struct InstalledFontTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(surface.Create(40, 40));
    surface.Fill(nullptr, 0, 0);
    textFont = new TextFont();
  }
  void TearDown() override { textFont->Release(); }
  DxDraw::DxSurface32 surface;
  TextFont* textFont;
};

TEST_F(InstalledFontTest, FourTimesCoverageComesInSteps) {
  textFont->SetFont("ＭＳ ゴシック", 32);
  RECT out;
  textFont->DrawCharOnce(&surface, 0, 0, 0x82A0, 0xFFFFFF, 1, &out);
  EXPECT_EQ(out, (RECT{0, 0, 32, 32}));
  std::multiset<int> opacities = Opacities(surface);
  for (int o : opacities) ASSERT_EQ(o % 15, 0) << o;
  EXPECT_EQ(*opacities.rbegin(), 240);
  EXPECT_GT(opacities.size() - opacities.count(0), 100u);
  // The scratch image holds only the two values of on/off glyph output.
  DxDraw::DxImage* scratch = textFont->scratchImage;
  for (int y = 0; y < scratch->AbsHeight(); ++y)
    for (int x = 0; x < scratch->Width(); ++x) {
      int v = *scratch->PixelAddress(x, y);
      ASSERT_TRUE(v == 0 || v == 15) << v;
    }
}

TEST_F(InstalledFontTest, CodePage932RowsRenderOnBothPaths) {
  textFont->SetFont("ＭＳ 明朝", 32);
  for (std::uint32_t code : {0x8160u, 0x8740u}) {
    surface.Fill(nullptr, 0, 0);
    RECT out;
    textFont->DrawCharOnce(&surface, 0, 0, code, 0xFFFFFF, 1, &out);
    std::multiset<int> fourTimes = Opacities(surface);
    EXPECT_GT(fourTimes.size() - fourTimes.count(0), 20u) << std::hex << code;

    surface.Fill(nullptr, 0, 0);
    TextCursor cursor;
    cursor.Init();
    cursor.defaultFont = textFont->font.get();
    cursor.box = RECT{0, 0, 40, 40};
    cursor.size = 32;
    cursor.style = TEXT_ANTIALIAS;
    DxDraw::PutChar(&surface, &cursor, code);
    std::multiset<int> grey = Opacities(surface);
    EXPECT_GT(grey.size() - grey.count(0), 20u) << std::hex << code;
  }
}

TEST_F(InstalledFontTest, AsciiRendersWithoutAnyJapaneseFont) {
  std::string mono = platform::FindFontFile("DejaVu Sans Mono")->path;
  support::TempDir dir;
  std::filesystem::create_symlink(mono, dir / "mono.ttf");
  platform::ScopedFontFolders only({dir.Path()});
  textFont->SetFont("ＭＳ ゴシック", 16);
  ASSERT_TRUE(textFont->font);
  EXPECT_EQ(textFont->font->File().family, "DejaVu Sans Mono");
  TextCursor cursor;
  cursor.Init();
  cursor.box = RECT{0, 0, 40, 40};
  cursor.style = TEXT_ANTIALIAS;
  cursor.textFont = textFont;
  DxDraw::DrawString(&surface, &cursor, "Ag");
  std::multiset<int> opacities = Opacities(surface);
  EXPECT_GT(opacities.size() - opacities.count(0), 20u);
}

// The coverage as the scratch image gives it: the character output in the big font over black in
// 0x0F0F0F at the top-left of a (4 × size)² square, each 4 × 4 block summed.
std::vector<int> ScratchCoverage(platform::Font& bigFont, int size, std::uint32_t code) {
  int side = 4 * size;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side, 0);
  platform::PixelTarget target{pixels.data(), side, side, side, 8};
  const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  bigFont.TextOut(target, 0, 0, code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1), 0x0F0F0F,
                  0x000000);
  int cellWidth = code < 256 ? size / 2 : size;
  std::vector<int> coverage;
  for (int cy = 0; cy < size; ++cy)
    for (int cx = 0; cx < cellWidth; ++cx) {
      int sum = 0;
      for (int y = 4 * cy; y < 4 * cy + 4; ++y)
        for (int x = 4 * cx; x < 4 * cx + 4; ++x) sum += pixels[static_cast<std::size_t>(y) * side + x];
      coverage.push_back(std::min(sum, 255));
    }
  return coverage;
}

// Drawn over a transparent target, a character's opacity is its coverage.
void ExpectCoverageOfTheScratchImage(TextFont& textFont, int size, std::uint32_t code) {
  DxDraw::DxSurface32 surface;
  ASSERT_TRUE(surface.Create(size, size));
  surface.Fill(nullptr, 0, 0);
  RECT out;
  textFont.DrawCharOnce(&surface, 0, 0, code, 0xFFFFFF, 1, &out);
  int cellWidth = code < 256 ? size / 2 : size;
  ASSERT_EQ(out, (RECT{0, 0, cellWidth, size}));
  std::vector<int> drawn;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < cellWidth; ++x) drawn.push_back(255 - surface.PixelAddress(x, y)[3]);
  EXPECT_EQ(drawn, ScratchCoverage(*textFont.bigFont, size, code)) << size << " " << std::hex << code;
}

// Kanji, kana, a full-width bar, Latin with a descender, a blank, a double-byte code whose first
// byte is no lead byte (two characters) and a code above 16 bits (output takes its low two bytes).
constexpr std::uint32_t kCoverageCodes[] = {0x889F, 0x82A0, 0x815C, 'W', 'g', 0x8140, 0x4142, 0x1889F};

TEST_F(InstalledFontTest, CoverageIsTheScratchImageReduced) {
  for (const char* face : {"ＭＳ 明朝", "ＭＳ ゴシック"})
    for (int size : {7, 16, 25, 32, 40}) {
      textFont->SetFont(face, size);
      for (std::uint32_t code : kCoverageCodes) ExpectCoverageOfTheScratchImage(*textFont, size, code);
    }
}

// Box glyphs that also give their pixels as bit rows, made from their runs.
class BoxBitsFont : public support::BoxFont {
 public:
  using BoxFont::BoxFont;
  bool RenderBilevelBits(std::uint32_t code, platform::BilevelBits& out) override {
    const std::vector<platform::BilevelGlyph::Run>& runs = Bilevel(code).runs;
    out = platform::BilevelBits{};
    if (runs.empty()) return true;
    int left = runs.front().left, right = runs.front().right, top = runs.front().y, bottom = runs.front().y + 1;
    for (const auto& run : runs) {
      left = std::min(left, run.left), right = std::max(right, run.right);
      top = std::min(top, run.y), bottom = std::max(bottom, run.y + 1);
    }
    int perRow = (right - left + 63) / 64;
    words_.assign(static_cast<std::size_t>(bottom - top) * perRow, 0);
    for (const auto& run : runs)
      for (int x = run.left - left; x < run.right - left; ++x)
        words_[static_cast<std::size_t>(run.y - top) * perRow + x / 64] |= std::uint64_t{1} << (63 - x % 64);
    out = platform::BilevelBits{words_.data(), perRow, bottom - top, left, top};
    return true;
  }

 private:
  std::vector<std::uint64_t> words_;
};

TEST(TextFontCoverage, GlyphsPastTheScratchSquareAreCut) {
  // Boxes that start left of and above the cell and end past its right and bottom edges, read
  // from their runs and from their bit rows.
  for (bool asBits : {false, true}) {
    platform::ScopedFontMaker boxes([asBits](std::string_view, int height) -> std::unique_ptr<platform::Font> {
      support::BoxFont::Box big{-3, -2, height + 7, height + 5}, small{1, height / 2, height / 2 + 5, height};
      if (asBits) return std::make_unique<BoxBitsFont>(height, height * 3 / 4, big, small);
      return std::make_unique<support::BoxFont>(height, height * 3 / 4, big, small);
    });
    for (int size : {5, 9, 16, 40}) {
      TextFont* textFont = new TextFont();
      textFont->SetFont("box", size);
      for (std::uint32_t code : kCoverageCodes) ExpectCoverageOfTheScratchImage(*textFont, size, code);
      textFont->Release();
    }
  }
}

// Box glyphs whose runs come bottom row first, each row twice, the second shifted into the first.
class OverlappingRunsFont : public support::BoxFont {
 public:
  using BoxFont::BoxFont;
  const platform::BilevelGlyph& Bilevel(std::uint32_t code) override {
    auto [it, added] = glyphs_.try_emplace(code, BoxFont::Bilevel(code));
    if (added) {
      std::vector<platform::BilevelGlyph::Run>& runs = it->second.runs;
      std::reverse(runs.begin(), runs.end());
      for (std::size_t i = 0, n = runs.size(); i < n; ++i) runs.push_back({runs[i].y, runs[i].left + 3, runs[i].right + 5});
    }
    return it->second;
  }

 private:
  std::unordered_map<std::uint32_t, platform::BilevelGlyph> glyphs_;
};

TEST(TextFontCoverage, RunsOutOfOrderOrOverlappingCountOnce) {
  platform::ScopedFontMaker overlapping([](std::string_view, int height) {
    return std::make_unique<OverlappingRunsFont>(height, height * 3 / 4, support::BoxFont::Box{2, 1, height / 2, height - 3},
                                                 support::BoxFont::Box{1, 2, height / 4, height / 2});
  });
  TextFont* textFont = new TextFont();
  textFont->SetFont("overlapping", 12);
  for (std::uint32_t code : kCoverageCodes) ExpectCoverageOfTheScratchImage(*textFont, 12, code);
  textFont->Release();
}

}  // namespace
