/*
 * Checks the 5-bit blend tables entry by entry against their formulas in integer arithmetic, then
 * against a few results worked out by hand. There is one slice per level, indexed by source and
 * destination channel, and InitGraphics must have filled them before they are read.
 */
#include "pixel/blend_tables16.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pixel/blit.h"

namespace {

class BlendTables16 : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitGraphics(); }
  // A slice holds 32 * 32 results, with the source in the upper five index bits and the
  // destination in the lower five.
  static int At(const std::uint8_t (&slice)[1024], int s, int d) { return slice[(s << 5) | d]; }
};

TEST_F(BlendTables16, EveryEntryEqualsItsFormula) {
  for (int s = 0; s < 32; ++s) {
    for (int d = 0; d < 32; ++d) {
      for (int level = 0; level <= 32; ++level) {
        ASSERT_EQ(At(Alpha5Table[level], s, d), (d * (32 - level) + s * level) / 32) << level << ' ' << s << ' ' << d;
        ASSERT_EQ(At(Add5Table[level], s, d), std::min(31, d + s * level / 32));
        // The subtracted part is rounded up, so a nonzero source at a nonzero level takes at least
        // 1.
        ASSERT_EQ(At(Sub5Table[level], s, d), std::max(0, d - (s * level + 31) / 32));
      }
      // Above 32 the destination no longer counts and the source fades to white.
      for (int level = 33; level <= 64; ++level)
        ASSERT_EQ(At(Add5Table[level], s, d), (s * (64 - level) + 31 * (level - 32)) / 32);
    }
  }
  for (int v = 0; v < 32768; ++v) {
    int r = v >> 10, g = (v >> 5) & 31, b = v & 31;
    // The fields lie 10 bits apart, so each can be multiplied by up to 32 without reaching the
    // next: 31 * 32 = 992.
    ASSERT_EQ(Spread555Table[v], std::uint32_t(r << 20 | g << 10 | b));
  }
}

TEST_F(BlendTables16, Samples) {
  // 31 * 16 / 32 is 15.5, and the fraction is dropped.
  EXPECT_EQ(At(Alpha5Table[16], 31, 0), 15);
  EXPECT_EQ(At(Alpha5Table[16], 0, 31), 15);
  EXPECT_EQ(At(Add5Table[32], 31, 31), 31);
  EXPECT_EQ(At(Add5Table[16], 31, 5), 20);
  EXPECT_EQ(At(Add5Table[48], 0, 7), 15);
  EXPECT_EQ(At(Add5Table[48], 31, 0), 31);
  // White weighs 1/32 here, and 31 / 32 is cut to 0.
  for (int d = 0; d < 32; ++d) EXPECT_EQ(At(Add5Table[33], 0, d), 0);
  for (int s = 0; s < 32; ++s)
    for (int d = 0; d < 32; ++d) EXPECT_EQ(At(Add5Table[64], s, d), 31);
  EXPECT_EQ(At(Sub5Table[1], 1, 5), 4);
  EXPECT_EQ(At(Sub5Table[16], 1, 0), 0);
  EXPECT_EQ(At(Sub5Table[32], 31, 31), 0);
  EXPECT_EQ(Spread555Table[0x7fff], (31u << 20) | (31u << 10) | 31u);
}

}  // namespace
