// The text paths over the installed fonts (Debian's IPA fonts, DejaVu Sans Mono).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "dxdraw/image.h"
#include "dxdraw/surface.h"
#include "dxdraw/text_draw.h"
#include "dxdraw/text_font.h"
#include "platform/font_catalog.h"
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

}  // namespace
