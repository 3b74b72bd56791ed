/*
 * Runs the 16-bit drawing operations through Blit16Rect and compares the resulting words with
 * values worked out by hand. Each pixel has five bits per channel and a flag in bit 15, which can
 * come from the source, be cleared, be set or be inverted, depending on the row. The global
 * g_UseMmx chooses between the plain routines and those working on blocks of four pixels, and the
 * tests demand the same result from both. Later tests check the unfilled table entries, drawing
 * twice with XOR, and the order in which a mask reveals pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pixel/blend_tables16.h"
#include "pixel/blit.h"
#include "pixel/blit_dispatch.h"

namespace {

class Blit16 : public ::testing::Test {
 protected:
  // The blend tables are filled here once, before any routine looks a level up in them.
  static void SetUpTestSuite() { InitGraphics(); }
  // The tests write this global, so it goes back to the detected value and does not affect tests
  // that run later.
  void TearDown() override { g_UseMmx = g_HasMmx; }
};

// The plane only points into the vector, so the vector must not be resized or destroyed while the
// plane is in use. The pitch is in bytes, hence two per pixel.
PixelPlane Plane(std::vector<std::uint16_t>& pixels, int width, int height) {
  return PixelPlane{pixels.data(), static_cast<std::ptrdiff_t>(width) * 2, width, height, 16};
}

// One source, destination and mask pixel with the settings to draw them, and the word that must
// come out. The fields after expected have defaults, so a case names them only when its operation
// reads them.
struct Case {
  const char* what;
  // Bit 16 leaves out flagged source pixels, bit 18 leaves out those equal to the key, and bit 17
  // reverses the mask. The flagged add and subtract use the source's flag to choose their formula,
  // so bit 16 does not make them skip.
  std::uint32_t flags;  // op | row << 4 | mode
  int level;
  std::uint16_t src, dst;
  std::uint16_t expected;
  // The default key matters to the key-mode cases whose source is 0x1234. Elsewhere 0x1234 is an
  // ordinary colour, because the key is compared only when the mode or the operation asks for it.
  std::uint32_t key = 0x1234, destKey = 0, andMask = 0;
  // The rule operations read only the low five bits, so 0xffff counts as 31.
  std::uint16_t mask = 0;
};

// The row takes the bits above the four-bit operation. In the cases below, row 1 gives a clear
// flag, row 2 a set one and row 3 the opposite of the destination's, while row 0 depends on the
// operation and often passes the source's flag on.
constexpr std::uint32_t Row(int r) { return static_cast<std::uint32_t>(r) << 4; }

// Draws one row of five equal pixels (one block of four and one pixel after it) in the given
// form; every pixel must come out the same.
std::uint16_t Draw(const Case& c, int useMmx) {
  // Five is the smallest width that goes through both a whole block and the single-pixel tail.
  constexpr int kWidth = 5;
  std::vector<std::uint16_t> src(kWidth, c.src), dst(kWidth, c.dst), mask(kWidth, c.mask);
  // The mask is passed for every operation, so the rule cases need no separate path.
  PixelPlane d = Plane(dst, kWidth, 1), s = Plane(src, kWidth, 1), m = Plane(mask, kWidth, 1);
  BlitParams p;
  p.flags = c.flags;
  p.level = c.level;
  p.key = c.key;
  p.destKey = c.destKey;
  p.andMask = c.andMask;
  // The form must be chosen before the call, since Blit16Rect reads it from the global.
  g_UseMmx = useMmx;
  EXPECT_EQ(Blit16Rect(d, 0, 0, s, 0, 0, kWidth, 1, &m, &p), BlitResult::Drawn) << c.what;
  // A difference here means that the block and the tail disagree, which looking at one pixel would
  // miss.
  for (int i = 1; i < kWidth; ++i) EXPECT_EQ(dst[i], dst[0]) << c.what << " pixel " << i;
  return dst[0];
}

// Channels must be within 0 to 31, because a larger value would spill into its neighbour; the flag
// is left clear.
constexpr std::uint16_t Rgb(int r, int g, int b) { return static_cast<std::uint16_t>((r << 10) | (g << 5) | b); }

}  // namespace

TEST_F(Blit16, EdgeCasesOfEveryOp) {
  // Channel values follow the blend tables. 0x1234 is red 4, green 17, blue 20; brightness 40
  // gives (4 * 24 + 31 * 8) / 32 = 10, then 20 and 22, which is 0x2a96. Flagged add at 16 turns
  // red 4 into 4 + 15 = 19. For the soft rule at level 33, mask 1 has weight 3, so blue 31 over
  // black becomes 31 * 29 / 32 = 28. The hard rule shows the source where the mask is below the
  // level, so negative levels show nothing and levels of 32 and more show everything.
  const Case cases[] = {
      // copy, masked copy, XOR
      {"copy row 0, key mode: a flagged non-key source keeps its flag", kOpCopy | 0x40000, 0, 0x8001, 0, 0x8001},
      {"copy row 0, both modes: a flagged source is left out", kOpCopy | 0x50000, 0, 0x8001, 0x1111, 0x1111},
      {"copy row 1, flag mode: drawn as the source", kOpCopy | Row(1) | 0x10000, 0, 0x0abc, 0x7777, 0x0abc},
      {"copy row 1, flag mode: flagged source left out", kOpCopy | Row(1) | 0x10000, 0, 0x8abc, 0x7777, 0x7777},
      {"copy row 3 inverts the destination's flag", kOpCopy | Row(3), 0, 0x0123, 0x8000, 0x0123},
      {"copy and 0x1f keeps blue and the flag", kOpCopyAnd, 0, 0xffff, 0x0000, 0x801f, 0x1234, 0, 0x1f},
      {"xor row 0 key mode: the flag is the source's", kOpXor | 0x40000, 0, 0x00ff, 0x8f0f, 0x0ff0},
      // brightness, add, flagged add
      {"brightness 32 keeps the colour", kOpBrightness | Row(1), 32, 0x1234, 0x5555, 0x1234},
      {"brightness 0 is black", kOpBrightness | Row(1), 0, 0x1234, 0x5555, 0x0000},
      {"brightness 64 is white", kOpBrightness | Row(1), 64, 0x1234, 0x5555, 0x7fff},
      {"brightness 48: 0 becomes 15, 31 stays", kOpBrightness | Row(1), 48, Rgb(31, 0, 0), 0, Rgb(31, 15, 15)},
      {"brightness 40 row 3 inverts the flag", kOpBrightness | Row(3), 40, 0x1234, 0x8000, 0x2a96},
      {"add 32 saturates per channel", kOpAdd | Row(1), 32, Rgb(31, 1, 1), Rgb(31, 2, 3), Rgb(31, 3, 4)},
      {"add 0 keeps the destination's colour", kOpAdd | Row(2), 0, 0x1234, 0x0567, 0x8567},
      {"add 40 ignores the destination", kOpAdd | Row(1), 40, 0x1234, 0x7fff, 0x2a96},
      {"flagged add 16: unflagged is the halved source", kOpAddFlagged, 16, 0x7fff, 0x1234, Rgb(15, 15, 15)},
      {"flagged add 16: flagged adds half", kOpAddFlagged, 16, 0x8000 | Rgb(31, 0, 0), Rgb(4, 17, 20),
       0x8000 | Rgb(19, 17, 20)},
      {"flagged add with both modes still draws flagged", kOpAddFlagged | 0x50000, 16, 0x8000 | Rgb(31, 0, 0),
       Rgb(4, 17, 20), 0x8000 | Rgb(19, 17, 20)},
      {"flagged add key mode leaves the key out", kOpAddFlagged | 0x40000, 16, 0x1234, 0x0042, 0x0042},
      // blends
      {"alpha 0 row 2 keeps the colour and sets the flag", kOpBlendLevel | Row(2), 0, 0x7fff, 0x0123, 0x8123},
      {"alpha 0 row 3 inverts the flag", kOpBlendLevel | Row(3), 0, 0x7fff, 0x8123, 0x0123},
      {"alpha 32 writes the source", kOpBlendLevel | Row(1), 32, 0x4321, 0x0123, 0x4321},
      {"alpha both modes leaves a flagged non-key out", kOpBlendLevel | 0x50000, 16, 0x8001, 0x0042, 0x0042},
      {"alpha-flagged: the key is compared on 15 bits", kOpAlphaFlagged, 16, 0x0123, 0x0042, 0x0042, 0x8123},
      {"alpha-flagged: a flagged key colour blends", kOpAlphaFlagged, 16, 0x8123, 0x0000, 0x8081, 0x0123},
      {"alpha-flagged: other sources are copied", kOpAlphaFlagged, 16, 0x0456, 0x7fff, 0x0456, 0x0123},
      {"copy on empty, row 0: the source word unchanged", kOpBlendByDest, 16, 0x8456, 0x8000, 0x8456},
      {"copy on empty, row 3: copied pixels lose the flag", kOpBlendByDest | Row(3), 16, 0x0456, 0x8000, 0x0456},
      {"alpha on key: the key with a flag still blends", kOpAlphaOnKey | Row(1), 16, Rgb(0, 0, 31),
       0x8000 | Rgb(0, 0, 1), Rgb(0, 0, 16), 0, 0x0001},
      {"alpha on key: elsewhere a copy", kOpAlphaOnKey | Row(1), 16, Rgb(0, 0, 31), Rgb(0, 0, 2), Rgb(0, 0, 31), 0,
       0x0001},
      // subtract
      {"sub 0 keeps the colour, row 2 sets the flag", kOpSub | Row(2), 0, 0x7fff, 0x0123, 0x8123},
      {"sub of black keeps the destination", kOpSub | Row(1), 20, 0x0000, 0x4567, 0x4567},
      {"sub of white at 32 is black", kOpSub | Row(1), 32, 0x7fff, 0x4567, 0x0000},
      {"sub stops at 0", kOpSub | Row(1), 16, Rgb(0, 0, 31), Rgb(0, 0, 3), 0x0000},
      {"sub at level 1 still takes 1", kOpSub | Row(1), 1, Rgb(0, 0, 1), Rgb(0, 0, 5), Rgb(0, 0, 4)},
      {"flagged sub 32: unflagged drawn in its colour", kOpSubFlagged | Row(1), 32, 0x1234, 0x7fff, 0x1234},
      {"flagged sub 0: unflagged black", kOpSubFlagged | Row(1), 0, 0x1234, 0x7fff, 0x0000},
      {"flagged sub 0: flagged keeps the colour", kOpSubFlagged, 0, 0x9234, 0x0567, 0x8567},
      {"flagged sub with flag mode still subtracts", kOpSubFlagged | 0x10000, 32, 0xffff, 0x0567, 0x8000},
      {"flagged sub key mode leaves a flagged key out", kOpSubFlagged | 0x40000, 32, 0x9234, 0x0567, 0x0567},
      {"flagged sub row 0: scaled pixels have no flag", kOpSubFlagged, 32, 0x1234, 0x8000, 0x1234},
      {"flagged sub row 3 inverts both kinds", kOpSubFlagged | Row(3), 32, 0x1234, 0x8000, 0x1234},
      // rule transitions (source black, destination blue 31, so each weight shows)
      {"soft rule 0 keeps the destination", kOpRuleSoft | Row(1), 0, 0x0000, 0x001f, 0x001f, 0, 0, 0, 31},
      {"soft rule 64 writes the source", kOpRuleSoft | Row(1), 64, 0x0000, 0x001f, 0x0000, 0, 0, 0, 0},
      {"soft rule 32: mask 31 is the source", kOpRuleSoft | Row(1), 32, 0x0000, 0x001f, 0x0000, 0, 0, 0, 31},
      {"soft rule 32: mask 0 is the destination", kOpRuleSoft | Row(1), 32, 0x0000, 0x001f, 0x001f, 0, 0, 0, 0},
      {"soft rule 32: mask 15 is half", kOpRuleSoft | Row(1), 32, 0x0000, 0x001f, 15, 0, 0, 0, 15},
      {"soft rule 33: mask 0 weighs 1", kOpRuleSoft | Row(1), 33, 0x0000, 0x001f, 30, 0, 0, 0, 0},
      {"soft rule 33: mask 1 weighs 3", kOpRuleSoft | Row(1), 33, 0x0000, 0x001f, 28, 0, 0, 0, 1},
      {"soft rule, bit 17: mask 31 acts as 0", kOpRuleSoft | Row(1) | 0x20000, 32, 0x0000, 0x001f, 0x001f, 0, 0, 0,
       31},
      {"soft rule reads only the mask's blue", kOpRuleSoft | Row(1), 32, 0x0000, 0x001f, 0x0000, 0, 0, 0, 0xffff},
      {"hard rule 16: mask 15 shows the source", kOpRuleHard | Row(1), 16, 0x0000, 0x001f, 0x0000, 0, 0, 0, 15},
      {"hard rule 16: mask 16 keeps the destination", kOpRuleHard | Row(1), 16, 0x0000, 0x001f, 0x001f, 0, 0, 0, 16},
      {"hard rule 0 shows none", kOpRuleHard | Row(1), 0, 0x0000, 0x001f, 0x001f, 0, 0, 0, 0},
      {"hard rule at a negative level shows none", kOpRuleHard | Row(1), -5, 0x0000, 0x001f, 0x001f, 0, 0, 0, 0},
      {"hard rule 32 shows all", kOpRuleHard | Row(1), 32, 0x0000, 0x001f, 0x0000, 0, 0, 0, 31},
      {"hard rule above 32 shows all", kOpRuleHard | Row(1), 99, 0x0000, 0x001f, 0x0000, 0, 0, 0, 31},
      {"hard rule, bit 17: mask 0 acts as 31", kOpRuleHard | Row(1) | 0x20000, 31, 0x0000, 0x001f, 0x001f, 0, 0, 0, 0},
      {"rule row 3 inverts the flag at weight 0", kOpRuleHard | Row(3), 0, 0x0000, 0x801f, 0x001f, 0, 0, 0, 0},
  };
  // Both forms are held to the same expected word, so an error shared by the two is found as well
  // as a difference between them.
  for (const Case& c : cases) {
    EXPECT_EQ(Draw(c, 0), c.expected) << c.what << " (plain)";
    EXPECT_EQ(Draw(c, 1), c.expected) << c.what << " (block)";
  }
}

// The operation field has four bits but only 0 to 13 have routines. For 14 and 15 the call must
// report failure in either form.
TEST_F(Blit16, EmptyEntriesFail) {
  std::vector<std::uint16_t> a(4), b(4);
  PixelPlane d = Plane(a, 4, 1), s = Plane(b, 4, 1);
  for (std::uint32_t op : {14u, 15u}) {
    BlitParams p;
    // Row 2 shows that the failure comes from the operation, as this row works for others.
    p.flags = op | Row(2);
    for (int mmx : {0, 1}) {
      g_UseMmx = mmx;
      EXPECT_EQ(Blit16Rect(d, 0, 0, s, 0, 0, 4, 1, nullptr, &p), BlitResult::Failed);
    }
  }
}

// XOR with the same source twice gives the first colour back, since (s ^ d) ^ s = d. The flag does
// not take part in the XOR and follows its row's rule instead.
TEST_F(Blit16, XorTwiceRestoresColoursAndRowMode3TwiceRestoresFlags) {
  std::vector<std::uint16_t> src(64), dst(64);
  // The multiplications scatter the bits, so colours and flags vary from pixel to pixel, yet each
  // run gets the same data. Unsigned overflow simply wraps.
  for (int i = 0; i < 64; ++i) {
    src[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7);
    dst[i] = static_cast<std::uint16_t>(i * 40503u + 17);
  }
  for (int row : {0, 3}) {
    for (int mmx : {0, 1}) {
      // Each form starts from a fresh copy, because drawing changes the destination.
      std::vector<std::uint16_t> work = dst;
      PixelPlane d = Plane(work, 8, 8), s = Plane(src, 8, 8);
      BlitParams p;
      p.flags = kOpXor | Row(row);
      g_UseMmx = mmx;
      ASSERT_EQ(Blit16Rect(d, 0, 0, s, 0, 0, 8, 8, nullptr, &p), BlitResult::Drawn);
      for (int i = 0; i < 64; ++i) {  // the first pass is seen, so the second has something to undo
        // After one pass row 0 has taken the source's flag, and row 3 has the opposite of what the
        // destination had.
        std::uint16_t flag = row == 0 ? src[i] & 0x8000 : ~dst[i] & 0x8000;
        ASSERT_EQ(work[i], ((src[i] ^ dst[i]) & 0x7fff) | flag) << "row " << row << " form " << mmx << " pixel " << i;
      }
      ASSERT_EQ(Blit16Rect(d, 0, 0, s, 0, 0, 8, 8, nullptr, &p), BlitResult::Drawn);
      for (int i = 0; i < 64; ++i) {
        std::uint16_t flag = row == 0 ? src[i] & 0x8000 : dst[i] & 0x8000;
        ASSERT_EQ(work[i], (dst[i] & 0x7fff) | flag) << "row " << row << " form " << mmx << " pixel " << i;
      }
    }
  }
}

TEST_F(Blit16, RuleSweepRevealsPixelsInMaskOrderAndBit17ReversesIt) {
  // A 32-pixel gradient mask 0..31, a white source over black: at each of 16 levels of the hard
  // rule, the revealed pixels are exactly a prefix (or, inverted, a suffix) of the mask order.
  std::vector<std::uint16_t> mask(32), src(32, 0x7fff);
  // Every mask value from 0 to 31 appears once, at its own index, so position and mask value are
  // the same number.
  for (int i = 0; i < 32; ++i) mask[i] = static_cast<std::uint16_t>(i);
  for (std::uint32_t invert : {0u, 0x20000u}) {
    for (int mmx : {0, 1}) {
      g_UseMmx = mmx;
      int previous = 0;
      for (int level = 0; level <= 32; level += 2) {
        // The destination starts black at each level, so pixels revealed at an earlier level
        // cannot hide a missing one.
        std::vector<std::uint16_t> dst(32, 0);
        PixelPlane d = Plane(dst, 32, 1), s = Plane(src, 32, 1), m = Plane(mask, 32, 1);
        BlitParams p;
        p.flags = kOpRuleHard | Row(1) | invert;
        p.level = level;
        ASSERT_EQ(Blit16Rect(d, 0, 0, s, 0, 0, 32, 1, &m, &p), BlitResult::Drawn);
        int revealed = 0;
        for (int i = 0; i < 32; ++i) {
          // At level 10 the pixels 0 to 9 must show; with bit 17 set, mask value m acts as 31 - m
          // and pixels 31 down to 22 show instead.
          int at = invert ? 31 - i : i;  // the order in which pixels must appear
          // A revealed pixel is the white source unchanged, because the hard rule has no partial
          // weights.
          bool shown = dst[at] == 0x7fff;
          if (i < level) EXPECT_TRUE(shown) << level << " " << at;
          else EXPECT_FALSE(shown) << level << " " << at;
          revealed += shown;
        }
        // A pixel once shown must stay shown as the level rises, or the transition would flicker.
        EXPECT_GE(revealed, previous);
        previous = revealed;
      }
    }
  }
}
