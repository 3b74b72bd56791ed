// What the 32-bit Blt settles before a routine runs: empty entries, the op 2 shortcuts, the
// parameter adjustments, the rule mask, and the split of a row between the two forms.
#include <gtest/gtest.h>

#include <vector>

#include "pixel/blit_dispatch.h"
#include "reference32.h"

namespace {

// A small 32-bit picture, top-down or bottom-up.
struct Picture32 {
  // The plane points into this vector, so the vector must not be resized, and a copied picture
  // would still address the pixels of the one it came from.
  std::vector<std::uint32_t> pixels;
  PixelPlane plane;
  Picture32(int w, int h, std::uint32_t fill, bool bottomUp = false) : pixels(std::size_t(w) * h, fill) {
    // Bottom-up, the top row is the last one in memory and the pitch is negative. A 4 by 3 picture
    // then starts at index 8 and steps by -16 bytes.
    std::uint32_t* top = bottomUp ? &pixels[std::size_t(w) * (h - 1)] : pixels.data();
    plane = {top, (bottomUp ? -1 : 1) * std::ptrdiff_t(w) * 4, w, h, 32};
  }
  // Takes picture coordinates with y = 0 at the top, while the vector is in memory order.
  // Comparing two vectors directly therefore makes sense only when both pictures have the same row
  // order.
  std::uint32_t At(int x, int y) const { return *static_cast<const std::uint32_t*>(PixelAddress(plane, x, y)); }
};

// Runs one test with the MMX switch set and restores it.
class Blit32Dispatch : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // The switch is a global, so the old value is saved here and put back in TearDown, which runs
    // after a failed check as well; later tests then start from the setting they expect.
    saved_ = g_UseMmx;
    g_UseMmx = GetParam();
  }
  void TearDown() override { g_UseMmx = saved_; }
  int saved_ = 0;
};

// Gives raw parameters, with level and flags not yet adjusted, as a caller of Blit32Rect would
// hand them over.
BlitParams Params(std::uint32_t flags, int level = 0) {
  BlitParams p;
  p.flags = flags;
  p.level = level;
  return p;
}

TEST_P(Blit32Dispatch, EmptyEntriesFailAndDrawNothing) {
  Picture32 dst(4, 2, 0x11223344), src(4, 2, 0x00ffffff);
  // The low byte of the flags is the index: 0x26 is op 6 in row mode 2. From 0x40 up the entries
  // are empty even for op 0, so bits 6 and 7 must be clear. The added 0x10000 must not change the
  // lookup.
  for (std::uint32_t index : {6u, 7u, 8u, 9u, 12u, 13u, 14u, 15u, 0x26u, 0x3fu, 0x40u, 0x80u, 0xc0u, 0xffu}) {
    BlitParams p = Params(index | 0x10000, 128);
    EXPECT_EQ(Blit32Rect(dst.plane, 0, 0, src.plane, 0, 0, 4, 2, nullptr, &p), BlitResult::Failed) << index;
    EXPECT_EQ(TableEntry(Blit32Table, index), nullptr);
    EXPECT_EQ(TableEntry(Blit32MmxTable, index), nullptr);
  }
  EXPECT_EQ(dst.pixels, std::vector<std::uint32_t>(8, 0x11223344));
}

// A null parameter pointer acts as flags 0, so whole pixels are copied, including the 0x80 in the
// top byte.
TEST_P(Blit32Dispatch, NoParamsIsAPlainCopy) {
  Picture32 dst(3, 2, 0x11223344), src(3, 2, 0x80a1b2c3);
  EXPECT_EQ(Blit32Rect(dst.plane, 0, 0, src.plane, 0, 0, 3, 2, nullptr, nullptr), BlitResult::Drawn);
  EXPECT_EQ(dst.pixels, src.pixels);
}

TEST_P(Blit32Dispatch, WholePictureCopiesInBothRowOrders) {
  for (bool bottomUp : {false, true}) {
    for (std::uint32_t flags : {0u, 0x40000u}) {  // an all-ones AND mask copies whole pixels as well
      Picture32 dst(4, 3, 0x11223344, bottomUp), src(4, 3, 0, bottomUp);
      // Every pixel gets its own value, so a row copied to the wrong place or in the wrong order
      // cannot pass.
      for (std::size_t i = 0; i < src.pixels.size(); ++i) src.pixels[i] = 0x01010101u * std::uint32_t(i + 1);
      BlitParams p = Params(flags);
      p.andMask = 0xffffffff;
      EXPECT_EQ(Blit32Rect(dst.plane, 0, 0, src.plane, 0, 0, 4, 3, nullptr, &p), BlitResult::Drawn);
      EXPECT_EQ(dst.pixels, src.pixels);
      // Draws only the lower two rows. In a bottom-up picture these come first in memory, so a
      // copy that started from the wrong end would overwrite the top row.
      Picture32 part(4, 3, 0x11223344, bottomUp);
      EXPECT_EQ(Blit32Rect(part.plane, 0, 1, src.plane, 0, 1, 4, 2, nullptr, &p), BlitResult::Drawn);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(part.At(x, y), y == 0 ? 0x11223344u : src.At(x, y)) << x << ',' << y;
    }
  }
}

// A zero width or height gives NothingDrawn and not Failed, so the size has to be tested before
// the mask, whose absence makes op 5 fail.
TEST_P(Blit32Dispatch, EmptyRectangleDrawsNothing) {
  Picture32 dst(3, 2, 0x11223344), src(3, 2, 0x80a1b2c3);
  BlitParams p = Params(kOpRuleSoft, 200);  // not even the missing mask matters
  EXPECT_EQ(Blit32Rect(dst.plane, 0, 0, src.plane, 0, 0, 0, 2, nullptr, &p), BlitResult::NothingDrawn);
  EXPECT_EQ(Blit32Rect(dst.plane, 0, 0, src.plane, 0, 0, 3, 0, nullptr, nullptr), BlitResult::NothingDrawn);
  EXPECT_EQ(dst.pixels, std::vector<std::uint32_t>(6, 0x11223344));
}

TEST_P(Blit32Dispatch, BlendShortcuts) {
  // White at T 128 over black: the MMX copy gives 126, the MMX blend at 256 gives 127 (w(127) = 128).
  std::uint32_t copied = g_UseMmx ? 0x807e7e7e : 0x807f7f7f;
  // In the MMX form 255 * 127 / 256 truncates to 126 and 255 * 128 / 256 to 127, which tells the
  // copy from the real blend. In the plain form both routes give 127.
  std::uint32_t blended = 0x807f7f7f;
  struct {
    std::uint32_t flags;
    int level;
    BlitResult result;
    std::uint32_t pixel;
  } cases[] = {
      {0x10002, 0, BlitResult::NothingDrawn, 0x00000000},
      {0x10002, 256, BlitResult::Drawn, copied},
      {0x10002 | kBlitNoShortcut, 256, BlitResult::Drawn, blended},
      {0x10002 | kBlitNoShortcut, 0, BlitResult::Drawn, 0x80000000},
      {0x10012, 0, BlitResult::Drawn, 0x00000000},  // row mode 1: no shortcut (T 128 over 0 gives 0)
  };
  // The two level 0 cases in row mode 0 differ in the top byte. The shortcut leaves the
  // destination's 0, while the full routine keeps the black colour but still writes the source's T
  // of 0x80.
  for (const auto& c : cases) {
    Picture32 dst(2, 1, 0x00000000), src(2, 1, 0x80ffffff);
    BlitParams p = Params(c.flags, c.level);
    EXPECT_EQ(Blit32Rect(dst.plane, 0, 0, src.plane, 0, 0, 2, 1, nullptr, &p), c.result) << std::hex << c.flags;
    EXPECT_EQ(dst.At(0, 0), c.pixel) << std::hex << c.flags << ' ' << dst.At(0, 0);
  }
  // Without transparency the shortcut's copy is the exact source, transparency included.
  Picture32 dst(3, 1, 0x00abcdef), src(3, 1, 0x5a123456);
  BlitParams p = Params(kOpBlendLevel, 256);
  EXPECT_EQ(Blit32Rect(dst.plane, 0, 0, src.plane, 0, 0, 3, 1, nullptr, &p), BlitResult::Drawn);
  EXPECT_EQ(dst.pixels, src.pixels);
}

TEST_P(Blit32Dispatch, AndMaskDrawsItsColourAndKeepsTransparency) {
  Picture32 dst(3, 1, 0x00000000), src(3, 1, 0x40ffffff);
  // The second flag is bit 17, which has no effect on a 32-bit picture: the preparation clears it
  // and leaves the XOR pair at 0.
  BlitParams p = Params(kBlitKeyOrAndMask | kBlitInvertRule);
  p.andMask = 0x0012ab34;
  EXPECT_EQ(Blit32Rect(dst.plane, 0, 0, src.plane, 0, 0, 3, 1, nullptr, &p), BlitResult::Drawn);
  EXPECT_EQ(dst.pixels, std::vector<std::uint32_t>(3, 0x4012ab34));
  BlitParams q = PrepareBlitParams32(&p);
  // The top byte of the mask is forced to 0xff so that the source's T survives the AND: 0x40ffffff
  // becomes 0x4012ab34.
  EXPECT_EQ(q.andMask, 0xff12ab34u);
  EXPECT_EQ(q.flags, kBlitKeyOrAndMask);  // bit 17 cleared
  EXPECT_EQ(q.maskXor[0], 0u);
  BlitParams plain = Params(0);
  plain.andMask = 0x0012ab34;
  EXPECT_EQ(PrepareBlitParams32(&plain).andMask, 0xffffffffu);
}

// The mask is measured against the source's coordinates, not the destination's. A 4 by 2 rectangle
// at (2, 1) needs a mask of at least 2 + 4 = 6 columns and 1 + 2 = 3 rows.
TEST_P(Blit32Dispatch, RuleMaskMustCoverTheSourceRectangle) {
  Picture32 dst(4, 2, 0x00000000), src(6, 3, 0x00ffffff), mask(6, 3, 0x000000ff);
  std::vector<std::uint16_t> shallow(18);
  // Large enough at 6 by 3, with 12 bytes per row, so its depth of 16 bits is the only reason for
  // it to fail.
  PixelPlane mask16{shallow.data(), 12, 6, 3, 16};
  BlitParams p = Params(kOpRuleSoft, 256);
  EXPECT_EQ(Blit32Rect(dst.plane, 0, 0, src.plane, 2, 1, 4, 2, nullptr, &p), BlitResult::Failed);
  EXPECT_EQ(Blit32Rect(dst.plane, 0, 0, src.plane, 2, 1, 4, 2, &mask16, &p), BlitResult::Failed);
  PixelPlane narrow = mask.plane;
  narrow.width = 5;
  EXPECT_EQ(Blit32Rect(dst.plane, 0, 0, src.plane, 2, 1, 4, 2, &narrow, &p), BlitResult::Failed);
  PixelPlane shortMask = mask.plane;
  shortMask.height = 2;
  EXPECT_EQ(Blit32Rect(dst.plane, 0, 0, src.plane, 2, 1, 4, 2, &shortMask, &p), BlitResult::Failed);
  // All four refusals must come before the first pixel is written.
  EXPECT_EQ(dst.pixels, std::vector<std::uint32_t>(8, 0));
  EXPECT_EQ(Blit32Rect(dst.plane, 0, 0, src.plane, 2, 1, 4, 2, &mask.plane, &p), BlitResult::Drawn);
  EXPECT_EQ(dst.pixels, std::vector<std::uint32_t>(8, 0x00ffffff));  // rule 255 at level 256 is the source
}

TEST_P(Blit32Dispatch, OddLastColumnIsDrawnByThePlainForm) {
  // Op 2 at 128 of 1 over 1: plain 0, MMX 1.
  for (int width : {1, 2, 5}) {
    Picture32 dst(5, 2, 0x00010101, true), src(5, 2, 0x00010101);
    BlitParams p = Params(kOpBlendLevel, 128);
    EXPECT_EQ(Blit32Rect(dst.plane, 0, 0, src.plane, 0, 0, width, 2, nullptr, &p), BlitResult::Drawn);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 5; ++x) {
        // At width 5 the MMX form draws columns 0 to 3 and gives 1, and the plain form draws
        // column 4 and gives 0. Columns beyond the width keep their old 1.
        std::uint32_t want = x >= width ? 0x00010101 : (g_UseMmx && x < (width & ~1)) ? 0x00010101 : 0x00000000;
        EXPECT_EQ(dst.At(x, y), want) << width << ' ' << x << ',' << y;
      }
    }
  }
}

TEST_P(Blit32Dispatch, RectanglesAtAnOffsetInBottomUpPictures) {
  Picture32 dst(6, 4, 0x00000000, true), src(5, 5, 0x00000000);
  // Each source pixel encodes its own position as y * 16 + x, so a wrong offset shows in the
  // value.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) src.pixels[std::size_t(y) * 5 + x] = std::uint32_t(y * 16 + x);
  EXPECT_EQ(Blit32Rect(dst.plane, 1, 1, src.plane, 2, 1, 3, 2, nullptr, nullptr), BlitResult::Drawn);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
      // The destination starts at column 1 and the source at column 2, both at row 1, so the
      // source column is x + 1: pixel (1, 1) receives 16 + 2 = 18.
      EXPECT_EQ(dst.At(x, y), inside ? std::uint32_t(y * 16 + x + 1) : 0u) << x << ',' << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, Blit32Dispatch, testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "Mmx" : "Plain"; });

// At 16 bits the inversion flag is turned into an all-ones XOR pair, while the 32-bit preparation
// drops it.
TEST(BlitParams16, Bit17BecomesTheXorPairAndIsCleared) {
  BlitParams p = Params(0x30005, 70);
  p.andMask = 0x1234;
  BlitParams q = PrepareBlitParams16(&p);
  EXPECT_EQ(q.flags, 0x10005u);
  EXPECT_EQ(q.maskXor[0], 0xffffffffu);
  EXPECT_EQ(q.maskXor[1], 0xffffffffu);
  // Bit 15 is set in the mask, 0x1234 | 0x8000. Without 0x40000 the rest of the mask stays here,
  // whereas the 32-bit preparation would replace it with all ones.
  EXPECT_EQ(q.andMask, 0x9234u);
  EXPECT_EQ(q.level, 64);
  BlitParams keyed = Params(0x70000);
  EXPECT_EQ(PrepareBlitParams16(&keyed).flags, 0x50000u);
  p.flags = 0x10005;
  // Values the caller leaves in the XOR pair do not count: without bit 17 the preparation resets
  // both to 0.
  p.maskXor[0] = p.maskXor[1] = 7;
  BlitParams s = PrepareBlitParams16(&p);
  EXPECT_EQ(s.maskXor[0], 0u);
  EXPECT_EQ(s.maskXor[1], 0u);
  EXPECT_EQ(PrepareBlitParams16(nullptr).flags, 0u);
}

// The same level can end differently by depth: brightness 600 stops at 64 for 16 bits and at 512
// for 32. Op 0 passes 999 through at both depths, and 0xffff is read as -1 and becomes 0.
TEST(BlitParams, LevelsAreClampedToEachOpsRange) {
  struct {
    std::uint32_t flags;
    int level, depth16, depth32;
  } cases[] = {
      {kOpCopy, 999, 999, 999},      {kOpBrightness, 600, 64, 512}, {kOpBlendLevel, -3, 0, 0},
      {kOpBlendLevel, 40, 32, 40},   {kOpAdd, 300, 64, 256},         {kOpSub, 0x10020, 32, 32},
      {kOpRuleSoft, 0xffff, 0, 0},   {kOpRuleHard, 99, 32, 99},      {kOpXor, 257, 257, 256},
      {kOpBlendByDest, 255, 32, 255}, {kOpAlphaOnKey, 33, 32, 33},
  };
  for (const auto& c : cases) {
    // Both preparations read the same parameters, so the test relies on the first call leaving
    // them as they were: a blend level of 40 becomes 32 in the first result and must still be 40
    // in the second.
    BlitParams p = Params(c.flags, c.level);
    EXPECT_EQ(PrepareBlitParams16(&p).level, c.depth16) << c.flags;
    EXPECT_EQ(PrepareBlitParams32(&p).level, c.depth32) << c.flags;
  }
}

}  // namespace
