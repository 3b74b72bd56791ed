/*
 * Tests the picture surfaces by building small ones, running one operation and comparing pixels,
 * the return value and the update rectangle, which records the area touched. Most of the ground is
 * blitting with clipping and blending, then fills, cloning, creation, the drawing context and the
 * header bytes. The shared fixture compares the count of live surfaces before and after each test,
 * so whatever a test creates it must also release. Blits are checked in both row orders, bottom-up
 * (positive height) and top-down (negative height).
 */
#include "dxdraw/surface.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dxdraw/image_dc.h"
#include "pixel/blit.h"
#include "support/surface_builder.h"

namespace {

using DxDraw::DxSurface;
using DxDraw::g_LiveSurfaceCount;
using support::MakeSurface;
using support::Pixel16;
using support::Pixel32;
using support::SurfaceRef;

// Source pixel values name their coordinates.
std::uint32_t Named(int x, int y) { return 0x00100000u | static_cast<std::uint32_t>(y << 8 | x); }

// Catches leaked and doubly released surfaces. TearDown runs after the test body's locals are
// gone, so surfaces held by SurfaceRef are already released by then; raw pointers have to be
// released by hand.
class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { live = g_LiveSurfaceCount; }
  void TearDown() override { EXPECT_EQ(g_LiveSurfaceCount, live); }
  int live = 0;
};

struct BltCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // differ from the other cases.
  const char* name;
  int x, y;
  // When false, Blt gets a null pointer and the rectangle that follows is ignored; hasClip works
  // the same way.
  bool hasSourceRect;
  RECT sourceRect;
  bool hasClip;
  RECT clip;
  // What Blt returns. This is separate from whether pixels were drawn: a blit clipped away to
  // nothing still gives true.
  bool result;
  RECT drawn;       // destination rectangle drawn (empty: nothing)
  POINT sourceAt;  // source pixel at drawn's top-left
};

// Takes only the parameter interface, because SurfaceTest already derives from the test base class
// and a second copy of that base would be ambiguous.
class BltClipTest : public SurfaceTest, public ::testing::WithParamInterface<BltCase> {};

TEST_P(BltClipTest, ClipsSourceAndDestination) {
  const BltCase& c = GetParam();
  SurfaceRef source(MakeSurface(32, 4, 4, Named));
  // A background that Named cannot produce, so an untouched pixel is never mistaken for a copied
  // one.
  SurfaceRef target(MakeSurface(32, 8, 8, [](int, int) { return 0xAAAAAAAAu; }));
  bool ok = target->Blt(c.x, c.y, source.get(), c.hasSourceRect ? &c.sourceRect : nullptr, c.hasClip ? &c.clip : nullptr,
                        nullptr);
  EXPECT_EQ(ok, c.result);
  EXPECT_EQ(target->update, c.drawn);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // PtInRect leaves out the right and bottom edges, as the drawn rectangles do, and finds no
      // point inside an empty one.
      POINT p{x, y};
      // In OverTheTopLeft the blit at (-2, -1) loses two columns and one row, so drawn starts at
      // (0, 0) with source pixel (2, 1). Target pixel (1, 2) must then hold Named(2 + 1, 1 + 2),
      // that is Named(3, 3).
      std::uint32_t expected = PtInRect(c.drawn, p) ? Named(c.sourceAt.x + x - c.drawn.left, c.sourceAt.y + y - c.drawn.top)
                                                    : 0xAAAAAAAAu;
      ASSERT_EQ(Pixel32(*target, x, y), expected) << x << "," << y;
    }
}

// The cases separate two kinds of nothing: a destination or clip that leaves no pixels succeeds,
// while a source rectangle wholly outside the source, such as one starting at column 4 of a
// picture 4 wide, fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, BltClipTest,
    ::testing::Values(BltCase{"Inside", 2, 2, false, {}, false, {}, true, {2, 2, 6, 6}, {0, 0}},
                      BltCase{"OverTheTopLeft", -2, -1, false, {}, false, {}, true, {0, 0, 2, 3}, {2, 1}},
                      BltCase{"OverTheBottomRight", 6, 7, false, {}, false, {}, true, {6, 7, 8, 8}, {0, 0}},
                      BltCase{"WhollyOutside", 9, 0, false, {}, false, {}, true, {}, {}},
                      BltCase{"SourceRectLargerThanSource", 1, 1, true, {0, 0, 10, 10}, false, {}, true, {1, 1, 5, 5}, {0, 0}},
                      BltCase{"SourceRectPart", 0, 0, true, {1, 2, 3, 4}, false, {}, true, {0, 0, 2, 2}, {1, 2}},
                      BltCase{"SourceRectOutsideSource", 0, 0, true, {4, 0, 8, 4}, false, {}, false, {}, {}},
                      BltCase{"ClipArgument", 2, 2, false, {}, true, {3, 3, 5, 5}, true, {3, 3, 5, 5}, {1, 1}},
                      BltCase{"ClipArgumentBeyondTheSurface", 6, 6, false, {}, true, {-5, -5, 20, 20}, true, {6, 6, 8, 8}, {0, 0}},
                      BltCase{"ClipMissesTheBlit", 0, 0, false, {}, true, {5, 5, 8, 8}, true, {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SurfaceTest, BltRefusesAMissingSourceAnotherFormatAndAnEmptyEntry) {
  SurfaceRef target(MakeSurface(32, 4, 4));
  SurfaceRef other(MakeSurface(16, 4, 4));
  SurfaceRef same(MakeSurface(32, 4, 4));
  EXPECT_FALSE(target->Blt(0, 0, nullptr, nullptr, nullptr, nullptr));
  // The formats must match in either direction; there is no conversion from 16 to 32 bits or back.
  EXPECT_FALSE(target->Blt(0, 0, other.get(), nullptr, nullptr, nullptr));
  EXPECT_FALSE(other->Blt(0, 0, target.get(), nullptr, nullptr, nullptr));
  BlitParams params;
  params.flags = kOpRuleHard;  // no 32-bit routine
  EXPECT_FALSE(target->Blt(0, 0, same.get(), nullptr, nullptr, &params));
  EXPECT_TRUE(IsRectEmpty(target->update));
}

TEST_F(SurfaceTest, BlendAtLevelZeroDrawsNothingAndAtTwoHundredFiftySixCopies) {
  for (int mmx : {0, 1}) {
    int saved = g_UseMmx;
    // On a processor without MMX both rounds run the plain routines. The old setting is put back
    // at the end of each round because the flag is global and later tests read it.
    g_UseMmx = mmx && g_HasMmx;
    SurfaceRef source(MakeSurface(32, 3, 2, [](int x, int y) { return 0x40102030u + static_cast<std::uint32_t>(x * 7 + y); }));
    SurfaceRef target(MakeSurface(32, 3, 2, [](int, int) { return 0x00FFFFFFu; }));
    BlitParams params;
    params.flags = kOpBlendLevel;
    params.level = 0;
    EXPECT_TRUE(target->Blt(0, 0, source.get(), nullptr, nullptr, &params));
    EXPECT_EQ(Pixel32(*target, 1, 1), 0x00FFFFFFu);
    // Level zero counts as success but must not mark an area as changed, or a view would be
    // repainted for nothing.
    EXPECT_TRUE(IsRectEmpty(target->update));
    params.level = 256;
    EXPECT_TRUE(target->Blt(0, 0, source.get(), nullptr, nullptr, &params));
    // Full level has to carry over all 32 bits, including the top byte, which blending could
    // easily leave alone.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel32(*target, x, y), Pixel32(*source, x, y));
    EXPECT_EQ(target->update, (RECT{0, 0, 3, 2}));
    g_UseMmx = saved;
  }
}

TEST_F(SurfaceTest, SixteenBitBltSkipsFlaggedSourcePixelsInTransparencyMode) {
  // The top bit is the transparency flag of a 16-bit pixel: 0x801F has it and is skipped, 0x03E0
  // lacks it and is copied.
  SurfaceRef source(MakeSurface(16, 2, 1, [](int x, int) { return x == 0 ? 0x801Fu : 0x03E0u; }));
  SurfaceRef target(MakeSurface(16, 2, 1, [](int, int) { return 0x7C00u; }));
  BlitParams params;
  params.flags = kBlitSourceTransparency;
  EXPECT_TRUE(target->Blt(0, 0, source.get(), nullptr, nullptr, &params));
  EXPECT_EQ(Pixel16(*target, 0, 0), 0x7C00u);
  EXPECT_EQ(Pixel16(*target, 1, 0), 0x03E0u);
}

TEST_F(SurfaceTest, BltFrameSubtractsTheHotSpot) {
  SurfaceRef source(MakeSurface(32, 4, 4, Named));
  SurfaceRef target(MakeSurface(32, 8, 8));
  SpriteFrame frame{2, 2, 1, 1, RECT{2, 2, 4, 4}, 0};
  EXPECT_TRUE(target->BltFrame(4, 4, source.get(), &frame, nullptr, nullptr));
  // The hot spot (1, 1) moves the frame from (4, 4) to (3, 3), and its two pixels a side end at 5.
  EXPECT_EQ(target->update, (RECT{3, 3, 5, 5}));
  EXPECT_EQ(Pixel32(*target, 3, 3), Named(2, 2));
}

TEST_F(SurfaceTest, FillsClipToTheClipRectangle) {
  SurfaceRef surface(MakeSurface(32, 6, 4));
  surface->Fill(nullptr, 0x112233, 255);
  EXPECT_EQ(Pixel32(*surface, 5, 3), 0x00112233u);
  EXPECT_EQ(surface->update, (RECT{0, 0, 6, 4}));

  // Cleared by hand so that the next check sees the second fill's area alone.
  SetRectEmpty(surface->update);
  surface->clip = RECT{1, 1, 4, 3};
  RECT beyond{-10, -10, 100, 100};
  surface->Fill(&beyond, 0xABCDEF, 0);
  EXPECT_EQ(Pixel32(*surface, 0, 0), 0x00112233u);
  // The last argument of Fill is opacity, while the pixel's top byte stores transparency: opacity
  // 0 is stored as 0xFF, opacity 255 as 0x00.
  EXPECT_EQ(Pixel32(*surface, 1, 1), 0xFFABCDEFu);
  EXPECT_EQ(Pixel32(*surface, 3, 2), 0xFFABCDEFu);
  // Right and bottom edges of the clip are exclusive: column 3 is the last one filled, column 4
  // keeps the first colour.
  EXPECT_EQ(Pixel32(*surface, 4, 2), 0x00112233u);
  EXPECT_EQ(surface->update, (RECT{1, 1, 4, 3}));

  surface->FillXYWH(2, 2, 0, 5, 0, 255);  // empty: nothing
  EXPECT_EQ(Pixel32(*surface, 2, 2), 0xFFABCDEFu);

  // Opened up again, since the pixel changed next, (5, 0), lies outside the narrow clip.
  surface->clip = RECT{0, 0, 6, 4};
  RECT one{5, 0, 6, 1};
  surface->SetTransparent(&one, 255 - 0x0F);
  // Only the transparency byte changes, to 255 - 240 = 15; the colour under it stays.
  EXPECT_EQ(Pixel32(*surface, 5, 0), 0x0F112233u);
}

TEST_F(SurfaceTest, SixteenBitFillsAndTransparentFlags) {
  for (int mmx : {0, 1}) {
    int saved = g_UseMmx;
    g_UseMmx = mmx && g_HasMmx;
    SurfaceRef surface(MakeSurface(16, 7, 2));
    surface->Fill(nullptr, 0xFFFF, 1);
    // In 16 bits opacity shrinks to one flag: a non-zero value clears the top bit, so even opacity
    // 1 gives 0x7FFF, and zero sets it, so 0x001F becomes 0x801F.
    EXPECT_EQ(Pixel16(*surface, 6, 1), 0x7FFFu);
    RECT part{1, 0, 6, 1};
    surface->Fill(&part, 0x001F, 0);
    EXPECT_EQ(Pixel16(*surface, 1, 0), 0x801Fu);
    EXPECT_EQ(Pixel16(*surface, 6, 0), 0x7FFFu);
    surface->SetTransparent(nullptr, 0);
    EXPECT_EQ(Pixel16(*surface, 6, 1), 0xFFFFu);
    surface->SetTransparent(&part, 1);
    EXPECT_EQ(Pixel16(*surface, 1, 0), 0x001Fu);
    EXPECT_EQ(Pixel16(*surface, 0, 0), 0xFFFFu);
    g_UseMmx = saved;
  }
}

TEST_F(SurfaceTest, ReferencesAndClones) {
  // The negative height asks for top-down rows, so that the clones can be checked for keeping or
  // changing the row order.
  DxSurface* surface = MakeSurface(32, 5, -3, Named);
  EXPECT_EQ(g_LiveSurfaceCount, live + 1);
  EXPECT_EQ(surface->AddRef(), 2);
  EXPECT_EQ(surface->Release(), 1);
  EXPECT_EQ(g_LiveSurfaceCount, live + 1);

  // Mode 0 makes no new picture: it returns the same surface with one more reference, which the
  // caller must release.
  DxSurface* same = surface->Clone(0, nullptr);
  EXPECT_EQ(same, surface);
  EXPECT_EQ(surface->references, 2u);
  same->Release();

  // Mode 1 gives an empty picture of the same size and row order.
  DxSurface* blank = surface->Clone(1, nullptr);
  EXPECT_EQ(blank->Height(), -3);
  EXPECT_EQ(Pixel32(*blank, 4, 2), 0u);
  RECT part{1, 1, 4, 3};
  DxSurface* copy = surface->Clone(2, &part);
  EXPECT_EQ(copy->Width(), 3);
  // Mode 2 copies the pixels of the part into a new picture whose height is positive, although the
  // original's is -3.
  EXPECT_EQ(copy->Height(), 2);
  EXPECT_EQ(Pixel32(*copy, 0, 0), Named(1, 1));
  EXPECT_EQ(Pixel32(*copy, 2, 1), Named(3, 2));
  EXPECT_EQ(surface->Clone(3, nullptr), nullptr);
  // The original, blank and copy; the shared clone and the refused mode 3 add nothing.
  EXPECT_EQ(g_LiveSurfaceCount, live + 3);
  blank->Release();
  copy->Release();
  EXPECT_EQ(surface->Release(), 0);
}

TEST_F(SurfaceTest, CreateFailsForSizesItCannotHold) {
  SurfaceRef surface(DxDraw::CreateSurface(32));
  EXPECT_FALSE(surface->Create(0, 10));
  EXPECT_FALSE(surface->Create(10, 0));
  EXPECT_FALSE(surface->Create(-1, 10));
  // Each side alone would be acceptable, but 2^20 * 2^20 pixels of 4 bytes are 2^42 bytes, far
  // beyond a 32-bit size.
  EXPECT_FALSE(surface->Create(1 << 20, 1 << 20));
  // A refused size leaves the surface empty but usable, as the Create that succeeds further down
  // shows.
  EXPECT_EQ(surface->BitCount(), 0);
  EXPECT_TRUE(IsRectEmpty(surface->clip));
  EXPECT_EQ(DxDraw::CreateSurface(24), nullptr);
  EXPECT_TRUE(surface->Create(3, 2));
  EXPECT_EQ(surface->clip, (RECT{0, 0, 3, 2}));
  EXPECT_EQ(surface->Stride(), 12);
  // Pitch is the step from one picture row to the row below it, hence negative here, while Stride
  // is the plain row length of 3 * 4 bytes.
  EXPECT_EQ(surface->Pitch(), -12);
  // Bottom-up: the top picture row is the last in memory.
  EXPECT_EQ(surface->PixelAddress(0, 0), surface->Bits() + 12);
}

TEST_F(SurfaceTest, TheDrawingContextIsCountedByItsUses) {
  SurfaceRef surface(DxDraw::CreateSurface(32));
  EXPECT_EQ(surface->GetDC(), nullptr);  // nothing to draw into yet
  EXPECT_EQ(surface->ReleaseDC(), 0);
  surface->Create(4, 3);
  DxDraw::ImageDC* dc = surface->GetDC();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(surface->GetDC(), dc);
  EXPECT_EQ(dc->backgroundMode, DxDraw::OPAQUE);
  platform::PixelTarget target = dc->Target();
  // The target starts at the top picture row and steps by -16 bytes, four pixels of 4 bytes, so
  // text code can work top-down on a bottom-up picture.
  EXPECT_EQ(target.top, surface->PixelAddress(0, 0));
  EXPECT_EQ(target.pitch, -16);
  EXPECT_EQ(target.height, 3);
  EXPECT_EQ(surface->ReleaseDC(), 1);
  EXPECT_EQ(surface->ReleaseDC(), 0);
  // An extra release stays at zero instead of going negative.
  EXPECT_EQ(surface->ReleaseDC(), 0);
}

TEST_F(SurfaceTest, HeaderBytesAreThoseOfAnUncompressedDib) {
  SurfaceRef surface(MakeSurface(32, 140, 105));
  std::uint8_t header[40];
  surface->GetHeaderBytes(header);
  // Little-endian fields: header size 40, width 140, height 105, one plane, 32 bits a pixel. The
  // bytes not listed are zero.
  const std::uint8_t expected[40] = {40, 0, 0, 0, 140, 0, 0, 0, 105, 0, 0, 0, 1, 0, 32, 0};
  EXPECT_EQ(std::memcmp(header, expected, sizeof header), 0);
  DxDraw::DxImage glyphs(8);
  ASSERT_TRUE(glyphs.Create(4, 4));
  ASSERT_EQ(glyphs.ColourTable().size(), 256u);
  // An 8-bit image starts with a grey ramp, entry n having n in all three channels.
  EXPECT_EQ(glyphs.ColourTable()[7], 0x070707u);
  DxDraw::DxImage mono(1);
  ASSERT_TRUE(mono.Create(4, 4));
  EXPECT_EQ(mono.ColourTable()[1], 0xFFFFFFu);
}

TEST_F(SurfaceTest, DrawQuadMapsTheSourceOntoTheDestination) {
  SurfaceRef source(MakeSurface(32, 4, 4, Named));
  SurfaceRef target(MakeSurface(32, 8, 8, [](int, int) { return 0xAAAAAAAAu; }));
  // The source's 4×4 square onto the target's square at (2, 2), unscaled.
  const std::int16_t from[8] = {0, 0, 4, 0, 4, 4, 0, 4};
  // Corners are x, y pairs in the same order as in from, going round from the top-left.
  const std::int16_t to[8] = {2, 2, 6, 2, 6, 6, 2, 6};
  EXPECT_TRUE(target->DrawQuad(source.get(), from, to, nullptr, nullptr));
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) EXPECT_EQ(Pixel32(*target, x, y), Named(x - 2, y - 2)) << x << "," << y;
  EXPECT_EQ(Pixel32(*target, 1, 1), 0xAAAAAAAAu);
  EXPECT_EQ(Pixel32(*target, 6, 6), 0xAAAAAAAAu);
  // The recorded area reaches one column and one row past the square drawn: pixel (6, 6) lies
  // inside it and yet is unchanged.
  EXPECT_EQ(target->update, (RECT{2, 2, 7, 7}));
  BlitParams params;
  params.flags = kOpRuleHard;
  EXPECT_FALSE(target->DrawTriangle(source.get(), from, to, nullptr, &params));
}

// Bottom-up pictures are walked in memory order; the pixels must be those of a top-down walk,
// which the same blit between top-down pictures gives.
TEST_F(SurfaceTest, BottomUpBlitsGiveThePixelsOfTopDownOnes) {
  auto pattern = [](std::uint32_t seed) {
    // The value depends on the coordinates and seed alone, so pictures of either row order built
    // from one seed look the same; the seed sets source, target and mask apart.
    return [seed](int x, int y) { return (static_cast<std::uint32_t>(x * 73 + y * 151) * 2654435761u) ^ seed; };
  };
  struct Case {
    std::uint32_t flags;
    int level;
    int maskHeight;  // 0: no mask
  } cases[] = {{kOpCopy, 0, 0}, {kOpBlendLevel, 100, 0}, {kOpCopy | kBlitSourceTransparency, 0, 0},
               {kOpRuleSoft, 300, 9}, {kOpRuleSoft, 300, 12}, {kOpBlendByDest, 200, 0}};
  for (const Case& c : cases) {
    for (int mmx : {0, 1}) {
      int saved = g_UseMmx;
      g_UseMmx = mmx && g_HasMmx;
      SurfaceRef upSource(MakeSurface(32, 7, 9, pattern(1))), downSource(MakeSurface(32, 7, -9, pattern(1)));
      SurfaceRef upTarget(MakeSurface(32, 11, 10, pattern(2))), downTarget(MakeSurface(32, 11, -10, pattern(2)));
      // A case without a mask still builds one, a single row high, because a height of zero cannot
      // be created.
      SurfaceRef upMask(MakeSurface(32, 7, c.maskHeight ? c.maskHeight : 1, pattern(3)));
      SurfaceRef downMask(MakeSurface(32, 7, -(c.maskHeight ? c.maskHeight : 1), pattern(3)));
      BlitParams params;
      params.flags = c.flags;
      params.level = c.level;
      // Five columns by six rows, placed at (3, 1), fit inside the 11 × 10 target, so no clipping
      // takes part.
      RECT part{1, 2, 6, 8};
      params.maskImage = c.maskHeight ? upMask.get() : nullptr;
      ASSERT_TRUE(upTarget->Blt(3, 1, upSource.get(), &part, nullptr, &params));
      params.maskImage = c.maskHeight ? downMask.get() : nullptr;
      ASSERT_TRUE(downTarget->Blt(3, 1, downSource.get(), &part, nullptr, &params));
      // The whole target is compared, so a stray write outside the blit is found as well.
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 11; ++x)
          ASSERT_EQ(Pixel32(*upTarget, x, y), Pixel32(*downTarget, x, y)) << c.flags << " " << x << "," << y;
      g_UseMmx = saved;
    }
  }
}

}  // namespace
