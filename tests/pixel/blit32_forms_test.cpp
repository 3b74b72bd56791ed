// Both forms of the 32-bit routines against their formulas on random pictures and on sources of
// opaque and invisible runs: every op, row mode, transparency mode and width from 1 to 67,
// top-down and bottom-up, with the pixels around the rectangle (and the odd last column of the MMX
// form) left alone.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "pixel/blit32_paired.h"
#include "pixel/blit_dispatch.h"
#include "reference32.h"

namespace {

constexpr int kOps[] = {0, 1, 2, 3, 4, 5, 10, 11};
constexpr std::uint32_t kModes[] = {0, 0x10000, 0x40000, 0x50000};
constexpr int kHeight = 2;
constexpr int kGuard = 1;  // pixels of margin on every side

// A picture with a margin, addressed top-down or bottom-up.
struct Picture {
  int width;
  bool bottomUp;
  std::vector<std::uint32_t> pixels;
  int Stride() const { return width + 2 * kGuard; }
  Picture(int w, bool up, std::mt19937& rng) : width(w), bottomUp(up), pixels(std::size_t(Stride()) * (kHeight + 2 * kGuard)) {
    for (auto& p : pixels) p = rng();
  }
  std::uint32_t& At(int x, int y) {
    int row = bottomUp ? kHeight - 1 - y : y;
    return pixels[std::size_t(row + kGuard) * Stride() + std::size_t(x + kGuard)];
  }
  void* First() { return &At(0, 0); }
  std::ptrdiff_t Pitch() const { return (bottomUp ? -1 : 1) * std::ptrdiff_t(Stride()) * 4; }
};

int LevelFor(int op, std::mt19937& rng) {
  static constexpr int kEdges[] = {0, 1, 127, 128, 255, 256, 257, 300, 511, 512};
  int max = (op == 1 || op == 2 || op == 5) ? 512 : 256;
  int level = rng() % 2 ? kEdges[rng() % std::size(kEdges)] : int(rng() % (max + 1));
  return std::min(level, max);
}

// The source's transparency: random, with some opaque and invisible pixels, where the forms'
// weights meet their ends.
void ScatteredEnds(Picture& src, std::mt19937& rng) {
  for (auto& p : src.pixels) if (rng() % 4 == 0) p = (p & 0xffffff) | (rng() % 2 ? 0xff000000 : 0);
}

// The source's transparency in runs, shifted by `shift` columns, so that wholly opaque, wholly
// invisible and mixed groups of every size the forms decide on at once (8, 4, 2 and 1 pixels)
// start at every column: runs of T = 0, of T = 255, of random T, and of random 0 or 255.
void RunsFrom(int shift, Picture& src, std::mt19937& rng) {
  static constexpr int kLengths[] = {9, 16, 3, 8, 1, 12, 5, 4, 2};
  for (int y = -kGuard; y < kHeight + kGuard; ++y) {
    int run = 0, left = shift;
    for (int x = -kGuard; x < src.width + kGuard; ++x, --left) {
      while (left == 0) left = kLengths[++run % std::size(kLengths)];
      std::uint32_t t = run % 4 == 0 ? 0 : run % 4 == 1 ? 255 : run % 4 == 2 ? rng() & 0xff : (rng() % 2) * 255;
      src.At(x, y) = (src.At(x, y) & 0xffffff) | t << 24;
    }
  }
}

// Draws with `routine` and checks every pixel of the destination against `expected`.
template <class Expected, class Shape>
void Check(BlitRoutine routine, int op, int row, std::uint32_t mode, int width, bool drawsOddColumn, std::mt19937& rng,
           Expected expected, Shape shapeSource) {
  for (bool up : {false, true}) {
    Picture dst(width, up, rng), src(width, !up, rng), mask(width, up, rng);
    shapeSource(src, rng);
    Picture before = dst;
    BlitParams given;
    given.flags = std::uint32_t(op) | std::uint32_t(row) << 4 | mode;
    given.level = LevelFor(op, rng);
    given.andMask = rng();
    BlitParams p = PrepareBlitParams32(&given);
    reference::Op32 o{op, row, p.flags, p.level, p.andMask};
    routine(dst.First(), src.First(), op == 5 ? mask.First() : nullptr, width, &p, dst.Pitch(), src.Pitch(),
            op == 5 ? mask.Pitch() : 0, kHeight);
    int drawn = drawsOddColumn ? width : width & ~1;
    for (int y = -kGuard; y < kHeight + kGuard; ++y) {
      for (int x = -kGuard; x < width + kGuard; ++x) {
        bool inside = x >= 0 && x < drawn && y >= 0 && y < kHeight;
        std::uint32_t want = inside ? expected(o, src.At(x, y), before.At(x, y), int(mask.At(x, y) & 0xff)) : before.At(x, y);
        ASSERT_EQ(dst.At(x, y), want) << "op " << op << " row " << row << " mode " << std::hex << mode << std::dec
                                      << " level " << p.level << " width " << width << " at " << x << ',' << y
                                      << (up ? " bottom-up" : "");
      }
    }
  }
}

void CheckTable(const BlitTable& table, bool paired, int widthStep) {
  std::mt19937 rng(paired ? 2024 : 7);
  for (int op : kOps)
    for (std::uint32_t mode : kModes)
      for (int row = 0; row < 4; ++row)
        for (int width = 1; width <= 67; width += widthStep) {
          BlitRoutine routine = table[row][op];
          ASSERT_NE(routine, nullptr);
          if (paired) Check(routine, op, row, mode, width, false, rng, reference::Mmx, ScatteredEnds);
          else Check(routine, op, row, mode, width, true, rng, reference::Plain, ScatteredEnds);
        }
}

// Source transparency skips invisible runs and copies opaque ones; the pixels stay the formulas'.
void CheckRuns(const BlitTable& table, bool paired) {
  std::mt19937 rng(paired ? 99 : 98);
  for (int op : kOps)
    for (std::uint32_t mode : {0x10000u, 0x50000u})
      for (int row = 0; row < 4; ++row)
        for (int shift = 0; shift < 9; ++shift)
          for (int width = 1; width <= 37; ++width) {
            auto runs = [shift](Picture& src, std::mt19937& r) { RunsFrom(shift, src, r); };
            if (paired) Check(table[row][op], op, row, mode, width, false, rng, reference::Mmx, runs);
            else Check(table[row][op], op, row, mode, width, true, rng, reference::Plain, runs);
          }
}

TEST(Blit32Forms, PlainFormFollowsItsFormulas) { CheckTable(Blit32Table, false, 3); }

TEST(Blit32Forms, Sse2FormFollowsTheMmxFormulas) { CheckTable(Blit32PairedSse2Table, true, 1); }

TEST(Blit32Forms, Avx2FormFollowsTheMmxFormulas) {
  if (!HasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  CheckTable(Blit32PairedAvx2Table, true, 1);
}

TEST(Blit32Forms, PlainFormFollowsItsFormulasOverOpaqueAndInvisibleRuns) { CheckRuns(Blit32Table, false); }

TEST(Blit32Forms, Sse2FormFollowsTheMmxFormulasOverOpaqueAndInvisibleRuns) { CheckRuns(Blit32PairedSse2Table, true); }

TEST(Blit32Forms, Avx2FormFollowsTheMmxFormulasOverOpaqueAndInvisibleRuns) {
  if (!HasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  CheckRuns(Blit32PairedAvx2Table, true);
}

}  // namespace
