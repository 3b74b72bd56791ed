// Reads arbitrary bytes as a BMP file image: every byte that a valid description covers is read.
#include <cstddef>
#include <cstdint>

#include "archive/image_dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  volatile std::uint8_t sum = 0;
  if (const auto view = DibGetInfo(data, size)) {
    for (std::uint32_t i = 0; i < view->imageBytes; ++i) sum = sum + view->bits[i];
    for (std::uint32_t i = 0; i < view->colorCount; ++i) sum = sum + view->colorTable[i].rgbRed;
  }
  if (const std::uint8_t* bits = DibGetBits(data, size)) sum = sum + *bits;
  return 0;
}
