/*
 * Fills 32-bit rectangles and ORs bits into their top byte. The fills all end in StoreRow, either
 * once per row or once for the whole block, while FillPixels32 chooses between the plain and the
 * paired fill by g_UseMmx. Row turns a row number into an address, so negative pitches need no
 * separate path.
 */
#include "pixel/fill32.h"

#include "pixel/blit.h"

namespace {

std::uint32_t* Row(void* first, std::ptrdiff_t pitch, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::byte*>(first) + y * pitch);
}

// One repeated 32-bit string store: the processor's fast-string path writes whole cache lines
// without reading them first.
void StoreRow(std::uint32_t* row, std::size_t count, std::uint32_t value) {
  // The instruction advances both registers, hence the read-write operands; the memory clobber
  // keeps the compiler from holding old pixel values across the store.
  asm volatile("rep stosl" : "+D"(row), "+c"(count) : "a"(value) : "memory");
}

}  // namespace

void FillRect32(void* first, int width, std::ptrdiff_t pitch, std::uint32_t value, int height) {
  if (width <= 0 || height <= 0) return;
  // Width 10 merges at pitch 40 or -40; at -40 the last row has the lowest address, where the
  // upward store must begin.
  if (pitch == std::ptrdiff_t{width} * 4 || pitch == -std::ptrdiff_t{width} * 4) {
    // Rows that follow each other in memory are one store, from the lowest row up.
    StoreRow(Row(first, pitch, pitch < 0 ? height - 1 : 0), std::size_t(width) * std::size_t(height), value);
    return;
  }
  for (int y = 0; y < height; ++y) StoreRow(Row(first, pitch, y), std::size_t(width), value);
}

void FillRect32Mmx(void* first, int width, std::ptrdiff_t pitch, std::uint32_t value, int height) {
  FillRect32(first, width & ~1, pitch, value, height);
}

void OrTransparencyRect32(void* first, int width, std::ptrdiff_t pitch, int height, std::uint8_t value) {
  std::uint32_t bits = std::uint32_t{value} << 24;
  for (int y = 0; y < height; ++y) {
    // With value 0x40, pixel 0x80123456 becomes 0xc0123456.
    std::uint32_t* row = Row(first, pitch, y);
    for (int x = 0; x < width; ++x) row[x] |= bits;
  }
}

void FillPixels32(void* first, int width, std::ptrdiff_t pitch, std::uint32_t value, int height) {
  if (g_UseMmx == 0) {
    FillRect32(first, width, pitch, value, height);
    return;
  }
  int even = width & ~1;
  if (even > 0) FillRect32Mmx(first, even, pitch, value, height);
  if (width & 1) FillRect32(static_cast<std::uint32_t*>(first) + even, 1, pitch, value, height);
}
