// Where the MMX form gives the plain form's pixels and where it may not: exhaustive over the
// bytes for the cases that must agree, and a sweep showing that every listed difference occurs.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "pixel/blit_dispatch.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

// Draws `src` over `dst` in one row with the plain and with the MMX form.
std::pair<Pixels, Pixels> BothForms(int op, int row, std::uint32_t mode, int level, const Pixels& src,
                                    const Pixels& dst, const Pixels& mask, std::uint32_t andMask = 0) {
  BlitParams given;
  given.flags = std::uint32_t(op) | std::uint32_t(row) << 4 | mode;
  given.level = level;
  given.andMask = andMask;
  BlitParams p = PrepareBlitParams32(&given);
  Pixels plain = dst, mmx = dst;
  int width = int(src.size());
  TableEntry(Blit32Table, p.flags)(plain.data(), src.data(), mask.data(), width, &p, 0, 0, 0, 1);
  TableEntry(Blit32MmxTable, p.flags)(mmx.data(), src.data(), mask.data(), width, &p, 0, 0, 0, 1);
  return {plain, mmx};
}

// Every source byte against every destination byte: pair k = (s, d) = (k & 0xff, k >> 8) lies in
// channel k / 21846 of pixel k % 21846; T bytes random.
struct AllPairs {
  static constexpr int kCount = 21846;
  Pixels src, dst, mask;
  explicit AllPairs(std::uint32_t seed) : src(kCount), dst(kCount), mask(kCount) {
    std::mt19937 rng(seed);
    for (int i = 0; i < kCount; ++i) src[i] = rng() & 0xff000000, dst[i] = rng() & 0xff000000, mask[i] = rng();
    for (int k = 0; k < 65536; ++k) {
      int shift = 8 * (k / kCount);
      src[k % kCount] |= std::uint32_t(k & 0xff) << shift;
      dst[k % kCount] |= std::uint32_t(k >> 8) << shift;
    }
  }
};

TEST(Blit32MmxVsPlain, CopyAndTransparencyBytesAlwaysAgree) {
  Pixels src(65536), dst(65536), mask(65536);
  std::mt19937 rng(3);
  for (int i = 0; i < 65536; ++i) {  // every pair of transparency bytes
    src[i] = (rng() & 0xffffff) | std::uint32_t(i & 0xff) << 24;
    dst[i] = (rng() & 0xffffff) | std::uint32_t(i >> 8) << 24;
    mask[i] = rng();
  }
  auto transparency = [](Pixels p) {
    for (auto& v : p) v >>= 24;
    return p;
  };
  for (int op : {0, 1, 2, 3, 4, 5, 10, 11}) {
    for (int row = 0; row < 4; ++row) {
      for (std::uint32_t mode : {0u, 0x10000u, 0x40000u, 0x50000u}) {
        auto [plain, mmx] = BothForms(op, row, mode, int(rng() % 257), src, dst, mask, rng());
        if (op == 0 && !(mode & 0x10000)) ASSERT_EQ(plain, mmx) << row << ' ' << mode;
        else ASSERT_EQ(transparency(plain), transparency(mmx)) << op << ' ' << row << ' ' << mode;
      }
    }
  }
}

TEST(Blit32MmxVsPlain, BrightnessAddAndXorAgreeWithoutSourceTransparency) {
  AllPairs all(2);
  for (int level = 0; level <= 256; ++level) {
    for (int op : {1, 3, 10}) {
      auto [plain, mmx] = BothForms(op, 0, 0, level, all.src, all.dst, all.mask);
      ASSERT_EQ(plain, mmx) << "op " << op << " level " << level;
    }
  }
}

// True when some colour byte differs between the forms for this op, mode and side of level 256.
bool FormsDiffer(int op, bool blend, bool high) {
  std::mt19937 rng(op * 4 + blend * 2 + high);
  Pixels src(4096), dst(4096), mask(4096);
  for (int step = 0; step < 24; ++step) {
    for (int i = 0; i < 4096; ++i) src[i] = rng(), dst[i] = rng(), mask[i] = rng();
    int level = high ? 257 + int(rng() % 256) : int(rng() % 257);
    auto [plain, mmx] = BothForms(op, 0, blend ? 0x10000 : 0, level, src, dst, mask);
    for (int i = 0; i < 4096; ++i)
      if ((plain[i] ^ mmx[i]) & 0xffffff) return true;
  }
  return false;
}

TEST(Blit32MmxVsPlain, DifferOnlyWhereListed) {
  struct Listed {
    int op;
    bool blend, high, differs;
  };
  const Listed kListed[] = {
      {0, false, false, false}, {0, true, false, true},   {1, false, false, false}, {1, false, true, true},
      {1, true, false, true},   {1, true, true, true},    {2, false, false, true},  {2, false, true, true},
      {2, true, false, true},   {2, true, true, true},    {3, false, false, false}, {3, true, false, true},
      {4, false, false, true},  {4, true, false, true},   {10, false, false, false}, {10, true, false, true},
      {11, false, false, true}, {11, true, false, true},  {5, false, false, true},  {5, true, false, true},
      {5, false, true, true},   {5, true, true, true},
  };
  for (const Listed& l : kListed) EXPECT_EQ(FormsDiffer(l.op, l.blend, l.high), l.differs) << l.op << ' ' << l.blend << ' ' << l.high;
}

}  // namespace
