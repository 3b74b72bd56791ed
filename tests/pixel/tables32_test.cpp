/*
 * Recomputes the entries of the 32-bit blend tables from their formulas, then pins chosen values
 * as plain numbers. The second test guards against a mistake shared by a table and its formula,
 * mainly at the ends of the ranges and where truncation shows.
 */
#include "pixel/tables32.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Words = std::array<std::uint16_t, 4>;

TEST(Tables32, EveryEntryEqualsItsFormula) {
  for (int a = 0; a < 256; ++a) {
    int w = a == 0 ? 0 : a + 1;
    // The fourth word is 0, so a product with this entry contributes nothing to the transparency
    // lane.
    ASSERT_EQ(Weight32Table[a], (Words{std::uint16_t(w), std::uint16_t(w), std::uint16_t(w), 0}));
    // Weight and inverse add up to 256 in each colour lane, which keeps a blend of two equal
    // colours unchanged.
    std::uint16_t inv = std::uint16_t(256 - w);
    ASSERT_EQ(InvWeight32Table[a], (Words{inv, inv, inv, 0}));
    for (int c = 0; c < 256; ++c) {
      ASSERT_EQ(Mul255Table[a][c], a * c / 255);
      ASSERT_EQ(TransAddTable[a][c], std::max(0, a + c - 255));
      ASSERT_EQ(TransSubTable[a][c], std::min(255, 255 + a - c));
    }
  }
  // Level 256 is a valid index, so these tables have 257 rows.
  for (int level = 0; level <= 256; ++level) {
    std::uint16_t l = std::uint16_t(level), inv = std::uint16_t(256 - level);
    ASSERT_EQ(Level32Table[level], (Words{l, l, l, 0}));
    ASSERT_EQ(InvLevel32Table[level], (Words{inv, inv, inv, 0}));
    for (int c = 0; c < 256; ++c) ASSERT_EQ(Mul256Table[level][c], level * c / 256);
  }
  for (int i = 0; i < 768; ++i) ASSERT_EQ(RuleRampTable[i], i < 256 ? 0 : i < 512 ? i - 256 : 255);
}

TEST(Tables32, Samples) {
  for (int c = 0; c < 255; ++c) EXPECT_EQ(Mul255Table[1][c], 0);
  EXPECT_EQ(Mul255Table[1][255], 1);
  EXPECT_EQ(Mul255Table[128][255], 128);
  EXPECT_EQ(Mul255Table[100][100], 39);
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(Mul255Table[255][c], c);
    EXPECT_EQ(Mul256Table[1][c], 0);
    EXPECT_EQ(Mul256Table[256][c], c);
  }
  // Dividing by 256 loses a little even at full colour: 32640 / 256 truncates to 127, where
  // Mul255Table gives 128.
  EXPECT_EQ(Mul256Table[128][255], 127);
  EXPECT_EQ(Mul256Table[255][255], 254);
  EXPECT_EQ(Weight32Table[0], (Words{0, 0, 0, 0}));
  EXPECT_EQ(Weight32Table[1], (Words{2, 2, 2, 0}));
  EXPECT_EQ(Weight32Table[128], (Words{129, 129, 129, 0}));
  EXPECT_EQ(Weight32Table[255], (Words{256, 256, 256, 0}));
  EXPECT_EQ(InvWeight32Table[0], (Words{256, 256, 256, 0}));
  EXPECT_EQ(InvWeight32Table[1], (Words{254, 254, 254, 0}));
  EXPECT_EQ(InvWeight32Table[255], (Words{0, 0, 0, 0}));
  EXPECT_EQ(TransAddTable[200][100], 45);
  EXPECT_EQ(TransSubTable[100][200], 155);
  EXPECT_EQ(TransSubTable[200][100], 255);
  EXPECT_EQ(RuleRampTable[255], 0);
  EXPECT_EQ(RuleRampTable[300], 44);
  EXPECT_EQ(RuleRampTable[511], 255);
  // Entries are 8 bytes long, so with an aligned start none of them straddles an 8-byte boundary.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(Weight32Table.data()) % 8, 0u);
}

}  // namespace
