// The block form of every 16-bit op gives exactly the plain form's words.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "pixel/blend_tables16.h"
#include "pixel/blit.h"

namespace {

constexpr int kMaxLevel[14] = {0, 64, 32, 64, 32, 64, 32, 64, 32, 32, 0, 32, 32, 0};

}  // namespace

TEST(Blit16Forms, BlockAndPlainAgreeForWidths1To11AtEveryLevel) {
  BuildBlendTables();
  std::mt19937 random(1234);
  constexpr int kHeight = 2, kStride = 12;
  std::vector<std::uint16_t> src(kStride * kHeight), dst(kStride * kHeight), mask(kStride * kHeight);
  for (int op = 0; op < 14; ++op) {
    for (int row = 0; row < 4; ++row) {
      for (std::uint32_t mode : {0u, 0x10000u, 0x40000u, 0x50000u, 0x30000u}) {
        for (int level = 0; level <= kMaxLevel[op]; ++level) {
          for (auto& p : src) p = static_cast<std::uint16_t>(random());
          for (auto& p : dst) p = static_cast<std::uint16_t>(random());
          for (auto& p : mask) p = static_cast<std::uint16_t>(random());
          BlitParams params;
          params.flags = static_cast<std::uint32_t>(op | row << 4) | mode;
          params.level = level;
          params.key = src[3] & 0x7fff;  // some pixels match the key
          params.destKey = dst[5] & 0x7fff;
          params.andMask = (random() & 0xffff) | 0x8000;
          params.maskXor[0] = params.maskXor[1] = (level & 1) ? 0xffffffffu : 0;
          BlitRoutine plain = Blit16Table[row][op];
          BlitRoutine block = Blit16MmxTable[row][op];
          for (int width = 1; width <= 11; ++width) {
            std::vector<std::uint16_t> a = dst, b = dst;
            plain(a.data(), src.data(), mask.data(), width, &params, kStride * 2, kStride * 2, kStride * 2, kHeight);
            block(b.data(), src.data(), mask.data(), width, &params, kStride * 2, kStride * 2, kStride * 2, kHeight);
            ASSERT_EQ(a, b) << "op " << op << " row " << row << " mode " << std::hex << mode << std::dec << " level "
                            << level << " width " << width;
          }
        }
      }
    }
  }
}

TEST(Blit16Forms, NegativePitchesWalkRowsUpward) {
  BuildBlendTables();
  // Two rows drawn bottom-up: the first row addressed is the last in memory.
  std::vector<std::uint16_t> src = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, dst(10, 0);
  BlitParams params;
  params.flags = kOpCopy | (1 << 4);
  for (const BlitTable* table : {&Blit16Table, &Blit16MmxTable}) {
    std::fill(dst.begin(), dst.end(), 0);
    (*table)[1][0](dst.data() + 5, src.data() + 5, nullptr, 5, &params, -10, -10, 0, 2);
    EXPECT_EQ(dst, src);
  }
}

TEST(Blit16Forms, BlocksXorEachMaskPixelWithItsOwnHalfOfMaskXor) {
  BuildBlendTables();
  // Hard rule at level 1 over black from white: a rule value of 0 shows the source, 31 does not.
  // Lanes 1 and 3 of a block read the high halves of the two words; the plain routine and the
  // pixel after the block read the low half of the first word alone.
  std::vector<std::uint16_t> src(5, 0x7fff), mask(5, 0);
  BlitParams params;
  params.flags = kOpRuleHard | (1 << 4);
  params.level = 1;
  params.maskXor[0] = params.maskXor[1] = 0x001f0000;
  std::vector<std::uint16_t> plain(5, 0), block(5, 0);
  Blit16Table[1][kOpRuleHard](plain.data(), src.data(), mask.data(), 5, &params, 10, 10, 10, 1);
  Blit16MmxTable[1][kOpRuleHard](block.data(), src.data(), mask.data(), 5, &params, 10, 10, 10, 1);
  EXPECT_EQ(plain, std::vector<std::uint16_t>(5, 0x7fff));
  EXPECT_EQ(block, (std::vector<std::uint16_t>{0x7fff, 0, 0x7fff, 0, 0x7fff}));
}
