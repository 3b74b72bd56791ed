// Every routine of the four tables, through Blt, on pictures whose buffers end exactly at the
// rectangle's first and last pixel: a read or write past a row end, before the first row or after
// the last (top-down or bottom-up) lands in a sanitizer's red zone.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>

#include "pixel/blit.h"
#include "pixel/blit_dispatch.h"

namespace {

// A picture that owns exactly width x height pixels on the heap.
struct Exact {
  std::unique_ptr<std::uint8_t[]> bytes;
  PixelPlane plane;
  Exact(int width, int height, int bitCount, bool bottomUp, std::mt19937& rng) {
    std::size_t row = std::size_t(width) * (bitCount / 8);
    bytes = std::make_unique<std::uint8_t[]>(row * height);
    for (std::size_t i = 0; i < row * height; ++i) bytes[i] = std::uint8_t(rng());
    std::uint8_t* top = bottomUp ? bytes.get() + row * (height - 1) : bytes.get();
    plane = {top, (bottomUp ? -1 : 1) * std::ptrdiff_t(row), width, height, bitCount};
  }
};

void DrawEveryEntry(int bitCount, int useMmx) {
  std::mt19937 rng(bitCount * 2 + useMmx);
  g_UseMmx = useMmx;
  for (std::uint32_t index = 0; index < 64; ++index) {
    for (std::uint32_t mode : {0u, 0x50000u}) {
      for (int width = 1; width <= 19; ++width) {
        for (int height = 1; height <= 3; ++height) {
          bool up = (width + height) & 1;
          Exact dst(width, height, bitCount, up, rng), src(width, height, bitCount, !up, rng),
              mask(width, height, bitCount, up, rng);
          BlitParams p;
          p.flags = index | mode;
          p.level = bitCount == 16 ? 20 : 300;
          p.key = 0x1234;
          auto blit = bitCount == 16 ? Blit16Rect : Blit32Rect;
          BlitResult result = blit(dst.plane, 0, 0, src.plane, 0, 0, width, height, &mask.plane, &p);
          const BlitTable& table = bitCount == 16 ? Blit16Table : Blit32Table;
          EXPECT_EQ(result == BlitResult::Failed, TableEntry(table, p.flags) == nullptr) << index;
        }
      }
    }
  }
}

TEST(BlitBounds, EveryRoutineStaysInsideItsRectangles) {
  int saved = g_UseMmx;
  InitGraphics();
  for (int bitCount : {16, 32})
    for (int useMmx : {0, 1}) DrawEveryEntry(bitCount, useMmx);
  g_UseMmx = saved;
}

}  // namespace
