/*
 * Checks anti-aliased text from the whole PutChar call down to the arithmetic of one pixel. Box
 * fonts, whose glyphs are plain rectangles, make each covered pixel predictable. One group of
 * tests draws with a default font's grey levels, another with TextFont, which draws at four times
 * the size and turns each 4×4 block into one coverage value. The last tests hold the fast stroke
 * routines to the single-pixel form, and strokes drawn together to the same strokes drawn one by
 * one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dxdraw/surface.h"
#include "dxdraw/text_blend.h"
#include "dxdraw/text_blend_forms.h"
#include "dxdraw/text_draw.h"
#include "dxdraw/text_font.h"
#include "pixel/blit32_paired.h"
#include "support/box_font.h"

namespace {

using support::BoxFont;

// Reads the raw 32-bit word. There is no bounds check, so the coordinates must lie inside the
// surface.
std::uint32_t Pixel(DxDraw::DxSurface& surface, int x, int y) {
  return *reinterpret_cast<std::uint32_t*>(surface.PixelAddress(x, y));
}
void SetPixel(DxDraw::DxSurface& surface, int x, int y, std::uint32_t v) {
  *reinterpret_cast<std::uint32_t*>(surface.PixelAddress(x, y)) = v;
}

// B, G, R and transparency of a 32-bit pixel.
std::uint32_t Bgrt(int b, int g, int r, int t) {
  // The top byte counts transparency, 0 being opaque and 255 clear. Text colours are laid out the
  // other way round, with red in the low byte, so expected values name their channels.
  return static_cast<std::uint32_t>(t) << 24 | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b);
}

// Text here uses only cursor.defaultFont, which each test sets to a box font of its own; no
// TextFont is given to the cursor.
struct GreyPathTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(surface.Create(64, 40));
    cursor.Init();
    cursor.box = RECT{0, 0, 64, 40};
    cursor.size = 20;
    cursor.pitch = 20;
    cursor.style = TEXT_ANTIALIAS;
  }
  DxDraw::DxSurface32 surface;
  TextCursor cursor;
};

TEST_F(GreyPathTest, LevelsBecomeAlphaFourGPlus28) {
  struct Case {
    // Alpha is 4g + 28, capped at 255: level 16 gives 92, 56 gives 252, and 57 would give 256 and
    // is cut to 255.
    int g, a;
  } cases[] = {{1, 32}, {16, 92}, {56, 252}, {57, 255}, {64, 255}};
  for (const Case& c : cases) {
    BoxFont font(20, 16, BoxFont::Box{4, 2, 8, 10}, BoxFont::Box{2, 2, 4, 10}, c.g);
    cursor.defaultFont = &font;
    // PutChar moves the cursor on, so it is put back for every level.
    cursor.x = 0;
    cursor.textColour = 0x204080;  // red 0x80, green 0x40, blue 0x20
    SetPixel(surface, 10, 5, Bgrt(200, 150, 100, 0));    // opaque
    SetPixel(surface, 11, 5, Bgrt(200, 150, 100, 255));  // transparent
    DxDraw::PutChar(&surface, &cursor, 0x82A0);
    int i = 255 - c.a;
    // For level 16, a = 92 and i = 163, so blue becomes (200 * 163 + 32 * 92) / 255 = 139, the
    // division rounding down.
    EXPECT_EQ(Pixel(surface, 10, 5), Bgrt((200 * i + 0x20 * c.a) / 255, (150 * i + 0x40 * c.a) / 255,
                                           (100 * i + 0x80 * c.a) / 255, 0))
        << c.g;
    // Over a clear pixel the new opacity is the alpha itself, so level 16 leaves transparency 163.
    EXPECT_EQ(Pixel(surface, 11, 5) >> 24, static_cast<std::uint32_t>(255 - c.a)) << c.g;
  }
}

TEST_F(GreyPathTest, PunctuationSitsLeftWhileOtherCharactersAreCentred) {
  BoxFont font(20, 16, BoxFont::Box{0, 2, 8, 10}, BoxFont::Box{0, 2, 4, 10});
  cursor.defaultFont = &font;
  // Scans row 6, which lies within the box's rows 2 to 11, for the first pixel that is no longer
  // fully transparent; -1 means nothing was drawn.
  auto firstLitColumn = [&] {
    for (int x = 0; x < 64; ++x)
      if (Pixel(surface, x, 6) >> 24 != 255) return x;
    return -1;
  };
  struct Case {
    std::uint32_t code;
    // A centred box 8 wide in the 20-pixel cell starts at (20 - 8) / 2 = 6. 'A' has a half cell of
    // 10 and a box 4 wide, so it starts at 3.
    int left;
  } cases[] = {{0x82A0, 6}, {0x8142, 0}, {0x8141, 0}, {0x814A, 0}, {0x814B, 0}, {'A', 3}};
  for (const Case& c : cases) {
    // Opacity 0 makes every pixel clear again; otherwise the previous character's columns would be
    // found first.
    surface.Fill(nullptr, 0, 0);
    SetRectEmpty(surface.update);
    cursor.x = 0;
    DxDraw::PutChar(&surface, &cursor, c.code);
    EXPECT_EQ(firstLitColumn(), c.left) << std::hex << c.code;
    // The glyph's box sits at the ascent minus its origin: the box's own top.
    EXPECT_EQ(Pixel(surface, c.left, 1) >> 24, 255u);
    // Row 2 is the first row of the box and fully covered, while row 1 just above must stay clear.
    EXPECT_EQ(Pixel(surface, c.left, 2) >> 24, 0u);
  }
}

TEST_F(GreyPathTest, GlyphsLargerThanTheScratchBufferAreNotDrawn) {
  // The product is 4160, just over the limit, so the glyph must be left out whole and not cut down
  // to fit.
  BoxFont font(20, 16, BoxFont::Box{0, 0, 64, 65}, BoxFont::Box{0, 0, 4, 4});  // 64 × 65 > 4096
  cursor.defaultFont = &font;
  surface.Fill(nullptr, 0, 0);
  DxDraw::PutChar(&surface, &cursor, 0x82A0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(Pixel(surface, x, y), 0xFF000000u);
}

// TextFont over box glyphs: the big font's box covers whole 4×4 blocks of the scratch image.
struct FourTimesPathTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(surface.Create(64, 40));
    surface.Fill(nullptr, 0, 0);
    // The fill itself marks the surface as changed, which would hide the area recorded for the
    // character.
    SetRectEmpty(surface.update);
    textFont = new TextFont();
    // This makes the fonts, so the box font maker must already be in place; as a member it is
    // constructed before SetUp runs.
    textFont->SetFont("ＭＳ ゴシック", 16);
    cursor.Init();
    cursor.box = RECT{0, 0, 64, 40};
    cursor.style = TEXT_ANTIALIAS;
    cursor.textFont = textFont;
  }
  void TearDown() override { textFont->Release(); }

  // Cells of height h get a box over rows and columns h/4 to 3h/4 (whole blocks at 4×), plus a
  // stripe two scratch pixels wide at column h/8: half a block.
  platform::ScopedFontMaker boxes{[](std::string_view, int h) {
    // For the big font h is 64: the wide box covers scratch columns and rows 16 to 47, which
    // become cell pixels 4 to 11. The narrow stripe covers columns 8 and 9, half the width of
    // block column 2.
    return std::make_unique<BoxFont>(h, h * 3 / 4, BoxFont::Box{h / 4, h / 4, h / 2, h / 2}, BoxFont::Box{h / 8, h / 4, 2, h / 2});
  }};
  DxDraw::DxSurface32 surface;
  TextFont* textFont = nullptr;
  TextCursor cursor;
};

TEST_F(FourTimesPathTest, ATransparentTargetTakesThePureColourAtTheCoveragesOpacity) {
  cursor.textColour = 0x3366CC;
  DxDraw::PutChar(&surface, &cursor, 0x82A0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool covered = x >= 4 && x < 12 && y >= 4 && y < 12;
      // A fully covered block counts 16 * 15 = 240, not 255, so even solid parts of a glyph keep a
      // transparency of 15. The colour is not mixed with the black under a clear pixel.
      EXPECT_EQ(Pixel(surface, x, y), covered ? Bgrt(0x33, 0x66, 0xCC, 15) : 0xFF000000u) << x << "," << y;
    }
  // The area reported is the whole character cell, not just the part the glyph covers.
  EXPECT_EQ(surface.update, (RECT{0, 0, 16, 16}));
  // Half a block (coverage 120): still the pure colour, opaque in proportion.
  DxDraw::PutChar(&surface, &cursor, 'A');
  // The first character moved the cursor on by 16, so the stripe at cell column 2 lands in column
  // 18.
  EXPECT_EQ(Pixel(surface, 16 + 2, 4), Bgrt(0x33, 0x66, 0xCC, 255 - 120));
  EXPECT_EQ(Pixel(surface, 16 + 3, 4), 0xFF000000u);
}

TEST_F(FourTimesPathTest, OpaqueTargetsBlendByCoverage) {
  surface.Fill(nullptr, 0x646464, 255);  // opaque grey 100
  cursor.textColour = 0xFFFFFF;
  DxDraw::PutChar(&surface, &cursor, 'A');  // half-width: the 2-pixel stripe at scratch column 8
  // a = 8 scratch pixels of 15 per block = 120 for block column 2, rows 4 to 11.
  int a = 120, c = (100 * (255 - a) + 255 * a) / 255;
  EXPECT_EQ(Pixel(surface, 2, 4), Bgrt(c, c, c, 0));
  EXPECT_EQ(Pixel(surface, 3, 4), Bgrt(100, 100, 100, 0));
  // Half transparent: selector 1 weighs the colour by min(255, T + a), opacity by a alone.
  surface.Fill(nullptr, 0x646464, 128);  // transparency 127
  // The first 'A' moved the cursor on by 8, its half width, so this stripe falls at 8 + 2 = 10.
  DxDraw::PutChar(&surface, &cursor, 'A');
  // The weight is 127 + 120 = 247 and gives colour 250. Opacity grows by 120 alone, to 187, so the
  // stored transparency is 68.
  int weight = std::min(255, 127 + a), colour = (100 * (255 - weight) + 255 * weight) / 255;
  int opacity = (128 * (255 - a) + 255 * a) / 255;
  EXPECT_EQ(Pixel(surface, 10, 4), Bgrt(colour, colour, colour, 255 - opacity));
}

TEST_F(FourTimesPathTest, OtherSelectorsWeighTheColourByCoverageAlone) {
  surface.Fill(nullptr, 0x000000, 0);
  TextDrawState state;
  // Drawing is bracketed by BeginDraw and EndDraw; the state ties the target and the blend
  // selector together for the calls between.
  textFont->BeginDraw(&state, &surface, 2);
  RECT changed;
  textFont->DrawChar(&state, 0, 0, 0x82A0, 0xFFFFFF, &changed);
  textFont->EndDraw(&state);
  EXPECT_EQ(changed, (RECT{0, 0, 16, 16}));
  // Coverage 240 over black gives 240, not 255: unlike selector 1, this one lets the colour of a
  // clear pixel darken the text.
  int v = 255 * 240 / 255;
  EXPECT_EQ(Pixel(surface, 5, 5), Bgrt(v, v, v, 15));
}

TEST_F(FourTimesPathTest, AnOpenDrawStateIsUsedAndCellsAreClippedToTheTarget) {
  TextDrawState state;
  textFont->BeginDraw(&state, &surface, 1);
  // With a state already open, PutChar draws through it, and the caller remains the one to end it.
  cursor.drawState = &state;
  cursor.x = 56;  // half of the cell lies right of the surface
  // The box reaches past the surface, so it is the surface's own edge that cuts the cell.
  cursor.box = RECT{0, 0, 200, 40};
  DxDraw::PutChar(&surface, &cursor, 0x82A0);
  textFont->EndDraw(&state);
  // Column 60 is 56 + 4, the first covered column of the cell.
  EXPECT_EQ(Pixel(surface, 60, 4), Bgrt(255, 255, 255, 15));
  RECT out;
  textFont->DrawCharOnce(&surface, 70, 0, 0x82A0, 0, 1, &out);
  // A cell starting right of the surface reports an empty rectangle, so out is written even when
  // nothing is drawn.
  EXPECT_TRUE(IsRectEmpty(out));
  textFont->DrawCharOnce(&surface, -4, -4, 0x82A0, 0, 1, &out);
  // Of the cell from -4 to 12 only the part from 0 is reported.
  EXPECT_EQ(out, (RECT{0, 0, 12, 12}));
  EXPECT_EQ(Pixel(surface, 0, 0), Bgrt(0, 0, 0, 15));  // cell pixel (4, 4) is covered
}

TEST_F(FourTimesPathTest, NotAntiAliasedDrawsThroughTheTargetsContext) {
  TextDrawState state;
  // Selector 0 turns anti-aliasing off: the text is drawn at its own size, without the scratch
  // image.
  textFont->BeginDraw(&state, &surface, 0);
  RECT out;
  textFont->DrawChar(&state, 8, 8, 0x82A0, 0x0000FF, &out);
  textFont->EndDraw(&state);
  EXPECT_EQ(out, (RECT{8, 8, 24, 24}));
  // The box starts 16 / 4 = 4 pixels into the cell, at 8 + 4 = 12. Colour 0x0000FF has red in its
  // low byte, which the pixel stores in bits 16 to 23.
  EXPECT_EQ(Pixel(surface, 12, 12), 0x00FF0000u);  // opaque red from the 16-pixel box font
  EXPECT_EQ(Pixel(surface, 11, 11), 0xFF000000u);
}

// A new TextFont holds only a description of a font; the fonts and the scratch image do not exist
// until SetFont is called.
TEST(TextFont, StartsWithTheMinchoTemplateAndNoFonts) {
  TextFont* font = new TextFont();
  EXPECT_EQ(font->logFont.height, 16);
  EXPECT_EQ(font->logFont.weight, 400);
  EXPECT_EQ(font->logFont.charSet, 1);
  EXPECT_EQ(font->logFont.pitchAndFamily, 1);
  EXPECT_STREQ(font->logFont.faceName, "ＭＳ 明朝");
  EXPECT_EQ(font->scratchImage, nullptr);
  EXPECT_EQ(font->font, nullptr);
  EXPECT_EQ(font->uses, 1u);
  DxDraw::DxSurface32 surface;
  ASSERT_TRUE(surface.Create(8, 8));
  RECT out;
  font->DrawCharOnce(&surface, 0, 0, 0x82A0, 0, 1, &out);  // nothing to draw with: no harm
  font->Release();
}

TEST(TextFont, SetFontMakesBothSizesAndTheScratchImage) {
  TextFont* font = new TextFont();
  font->SetFont("ＭＳ ゴシック", 24);
  ASSERT_TRUE(font->font && font->bigFont && font->scratchImage);
  EXPECT_EQ(font->font->Height(), 24);
  // Four times the asked height, and the scratch image is a square of that size, large enough for
  // one full-width character.
  EXPECT_EQ(font->bigFont->Height(), 96);
  EXPECT_EQ(font->scratchImage->Width(), 96);
  EXPECT_EQ(font->scratchImage->Height(), 96);  // bottom-up
  EXPECT_EQ(font->scratchImage->BitCount(), 8);
  EXPECT_EQ(font->logFont.height, 24);
  EXPECT_STREQ(font->logFont.faceName, "ＭＳ ゴシック");
  font->SetFont("ＭＳ 明朝", 16);
  // A second SetFont replaces the scratch image to fit the new size, 4 * 16 = 64.
  EXPECT_EQ(font->scratchImage->Width(), 64);
  font->Release();
}

}  // namespace

namespace {

TEST(BlendTextStrokes, OneStrokeMatchesTheSinglePixelArithmeticInEveryLane) {
  // The stride exceeds the width by 4, so a routine that takes the rows as joined together reads
  // the wrong coverage from the second row on.
  constexpr int kWidth = 37, kHeight = 11, kStride = 41;  // odd sizes: groups of four and a tail
  std::vector<std::uint8_t> image(4 * kWidth * kHeight), coverage(kStride * kHeight);
  std::uint32_t seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16 & 0xFF; };
  for (std::uint8_t& byte : image) byte = static_cast<std::uint8_t>(next());
  // About a third of the pixels get zero coverage, which must leave them unchanged; the others
  // range from 1 to 255.
  for (std::uint8_t& a : coverage) a = next() % 3 == 0 ? 0 : static_cast<std::uint8_t>(next() % 255 + 1);
  for (bool byTransparency : {true, false}) {
    // Both start from the same bytes, so the comparison also shows that nothing outside the
    // covered pixels was written.
    std::vector<std::uint8_t> blended = image, expected = image;
    const DxDraw::TextStroke stroke{coverage.data(), 0x8040C0};
    DxDraw::BlendTextStrokes(blended.data(), 4 * kWidth, kStride, kWidth, kHeight, &stroke, 1, byTransparency);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (int a = coverage[y * kStride + x])
          DxDraw::BlendTextPixel(expected.data() + (y * kWidth + x) * 4, a, 0x8040C0, byTransparency);
    EXPECT_EQ(blended, expected) << byTransparency;
  }
  // The single-pixel form, written out: B 10, G 20, R 30, T 100; colour B 0x80, G 0x40, R 0xC0.
  std::uint8_t pixel[4] = {10, 20, 30, 100};
  DxDraw::BlendTextPixel(pixel, 60, 0x8040C0, true);
  // The colour weight is 100 + 60 = 160, transparency plus coverage. Opacity goes from 155 to (155
  // * 195 + 255 * 60) / 255 = 178, leaving a transparency of 77; blue becomes 84.
  int w = 160, o = (155 * 195 + 255 * 60) / 255;
  EXPECT_EQ(pixel[0], (10 * (255 - w) + 0x80 * w) / 255);
  EXPECT_EQ(pixel[1], (20 * (255 - w) + 0x40 * w) / 255);
  EXPECT_EQ(pixel[2], (30 * (255 - w) + 0xC0 * w) / 255);
  EXPECT_EQ(pixel[3], 255 - o);
}

}  // namespace

namespace {

// A pseudo-random byte source, the same on every run.
struct Bytes {
  std::uint32_t seed;
  // Unsigned overflow wraps by definition, so the sequence does not depend on the platform. Bits
  // 16 to 23 are used because the low bits of such a generator repeat quickly.
  int operator()() { return static_cast<int>((seed = seed * 1103515245 + 12345) >> 16 & 0xFF); }
};

using StrokesForm = void (*)(std::uint8_t*, std::ptrdiff_t, int, int, int, const DxDraw::TextStroke*, int, bool);

// Each form (the AVX2 one where the processor runs it) against BlendTextPixel stroke by stroke:
// widths over every tail length of both forms, strokes overlapping at offsets within one map,
// coverage rows all zero, pixels opaque, transparent and between.
TEST(BlendTextStrokes, EachFormGivesThePixelsOfEachStrokeInTurn) {
  std::vector<std::pair<const char*, StrokesForm>> forms = {{"sse2", DxDraw::BlendTextStrokesSse2},
                                                           {"dispatched", DxDraw::BlendTextStrokes}};
  // Only added where the processor has the instructions, since running them elsewhere would end
  // the program.
  if (HasAvx2()) forms.push_back({"avx2", DxDraw::BlendTextStrokesAvx2});
  struct Case {
    int width, height, strokes;
  } cases[] = {{1, 3, 1}, {3, 2, 2}, {4, 1, 4}, {7, 5, 4}, {8, 2, 3}, {9, 4, 4}, {13, 3, 8}, {19, 6, 4}, {34, 33, 4}, {37, 4, 11}};
  // The margin lets strokes start up to two columns left or one row above the middle and still
  // read inside the map. The columns start at 1 to 4, so with a stride of 48 a case may be at most
  // 44 wide.
  constexpr int kMargin = 3, kStride = 48;
  for (const Case& c : cases)
    for (bool byTransparency : {true, false}) {
      Bytes next{static_cast<std::uint32_t>(c.width * 131 + c.strokes)};
      std::vector<std::uint8_t> map(static_cast<std::size_t>(kStride) * (c.height + 2 * kMargin));
      for (std::size_t i = 0; i < map.size(); ++i) {
        // Rows 1, 5, 9 and so on are empty right across, which reaches any shortcut for groups
        // without coverage.
        bool zeroRow = (i / kStride) % 4 == 1;
        // The condition is the whole of zeroRow || next() % 3 == 0. Half of the remaining bytes
        // are full coverage, the rest lie between 1 and 255.
        map[i] = zeroRow || next() % 3 == 0 ? 0 : static_cast<std::uint8_t>(next() % 2 ? 255 : next() % 255 + 1);
      }
      std::vector<std::uint8_t> image(4 * static_cast<std::size_t>(c.width) * c.height);
      // Every fourth byte is a transparency. Two times in three it is pushed to 0 or 255, as plain
      // random bytes would seldom hit these extremes.
      for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i % 4 == 3 && next() % 3 ? (next() % 2) * 255 : next());
      std::vector<DxDraw::TextStroke> strokes;
      for (int s = 0; s < c.strokes; ++s)
        strokes.push_back({map.data() + (kMargin + s % 3 - 1) * kStride + kMargin + (s + 1) % 4 - 2,
                           static_cast<std::uint32_t>(next() << 16 | next() << 8 | next())});
      std::vector<std::uint8_t> expected = image;
      // Strokes are laid down in list order over the whole picture, each blending with what the
      // earlier ones left; another order would give other pixels.
      for (const DxDraw::TextStroke& stroke : strokes)
        for (int y = 0; y < c.height; ++y)
          for (int x = 0; x < c.width; ++x)
            if (int a = stroke.coverage[y * kStride + x])
              DxDraw::BlendTextPixel(expected.data() + 4 * (y * c.width + x), a, stroke.colorref, byTransparency);
      for (auto [name, form] : forms) {
        // The direct forms are tried only up to kTextStrokesAPass strokes; the dispatching form
        // gets the longer lists too.
        if (c.strokes > DxDraw::kTextStrokesAPass && form != DxDraw::BlendTextStrokes) continue;
        std::vector<std::uint8_t> blended = image;
        form(blended.data(), 4 * c.width, kStride, c.width, c.height, strokes.data(), c.strokes, byTransparency);
        EXPECT_EQ(blended, expected) << name << " " << c.width << "x" << c.height << " " << c.strokes << " " << byTransparency;
      }
    }
}

// The strokes of one character drawn together give what drawing them one by one gives, and the
// same changed cells: near and far apart, clipped at every edge of the target, over pixels of
// every transparency, for both blend selectors.
TEST(TextFontStrokes, TogetherGiveThePixelsAndCellsOfOneByOne) {
  platform::ScopedFontMaker boxes{[](std::string_view, int h) {
    // For the big font h is 48, so the wide box starts at scratch column 6, halfway through a
    // 4-pixel block, and its edges give partial coverage.
    return std::make_unique<BoxFont>(h, h * 3 / 4, BoxFont::Box{h / 8, h / 8, h - 3, h - 2}, BoxFont::Box{1, h / 4, 3, h / 2});
  }};
  TextFont* textFont = new TextFont();
  textFont->SetFont("box", 12);
  // The game's bold shadow, an outline all round, strokes too far apart for one pass.
  const std::vector<std::vector<std::pair<int, int>>> styles = {
      {{1, 1}, {2, 1}, {0, 0}, {1, 0}},
      {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}, {2, -1}, {2, 0}, {2, 1}, {0, 0}, {1, 0}},
      {{0, 0}, {9, 0}, {0, 7}, {3, 3}}};
  // The target is 37 × 29 and a cell 12 pixels: the places lie inside, then over the left, top,
  // right and bottom edges, then in the top-left corner with one pixel showing, and last beyond
  // the right edge.
  const std::pair<int, int> places[] = {{10, 8}, {-8, 9}, {9, -9}, {29, 10}, {11, 21}, {-11, -11}, {40, 10}};
  for (int selector : {1, 2})
    for (std::uint32_t code : {0x82A0u, static_cast<std::uint32_t>('A')})
      for (const auto& style : styles)
        for (auto [px, py] : places) {
          DxDraw::DxSurface32 together, oneByOne;
          ASSERT_TRUE(together.Create(37, 29) && oneByOne.Create(37, 29));
          Bytes next{static_cast<std::uint32_t>(px * 7 + py)};
          for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 37; ++x) {
              // Every third column is fully clear. In the others every third row gets a random
              // transparency and the remaining pixels are opaque.
              std::uint32_t v = static_cast<std::uint32_t>(next() | next() << 8 | next() << 16) | (x % 3 == 0 ? 0xFF000000u : 0u) |
                                static_cast<std::uint32_t>(y % 3 == 1 ? next() : 0) << 24;
              SetPixel(together, x, y, v);
              SetPixel(oneByOne, x, y, v);
            }
          std::vector<CharStroke> strokes;
          for (auto [dx, dy] : style) strokes.push_back({px + dx, py + dy, static_cast<std::uint32_t>(next() << 8 | next())});
          // One rectangle for each stroke, since each is reported separately even when they are
          // drawn in one pass.
          std::vector<RECT> outs(strokes.size()), expectedOuts(strokes.size());
          TextDrawState state;
          textFont->BeginDraw(&state, &together, selector);
          // The strokes share one character and differ in place and colour, so its coverage can
          // serve them all.
          textFont->DrawStrokes(&state, code, strokes.data(), static_cast<int>(strokes.size()), outs.data());
          textFont->EndDraw(&state);
          // Same order as in the list, because overlapping strokes blend over each other.
          for (std::size_t i = 0; i < strokes.size(); ++i)
            textFont->DrawCharOnce(&oneByOne, strokes[i].x, strokes[i].y, code, strokes[i].colour, selector, &expectedOuts[i]);
          for (std::size_t i = 0; i < strokes.size(); ++i) EXPECT_EQ(outs[i], expectedOuts[i]) << i;
          // Comparing the whole target also finds pixels written outside the reported cells.
          for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 37; ++x)
              ASSERT_EQ(Pixel(together, x, y), Pixel(oneByOne, x, y))
                  << selector << " " << std::hex << code << std::dec << " " << style.size() << " at " << px << "," << py
                  << ": " << x << "," << y;
        }
  textFont->Release();
}

}  // namespace
