// What the picture decoder targets share: a read of the colour table and of both ends of every
// row that a decoded picture's header claims, so that a short block shows up under the sanitizer
// without spending seconds on a large picture.
#pragma once

#include <cstdint>

#include "archive/image_dib.h"

inline void TouchPicture(const PackedDib* dib) {
  if (!dib) return;
  const DibView view = dib->View();
  volatile std::uint8_t sum = 0;
  for (std::uint32_t i = 0; i < view.colorCount; ++i) sum = sum + view.colorTable[i].rgbRed;
  if (view.imageBytes == 0 || view.stride == 0) return;
  for (std::uint64_t row = 0; row < view.imageBytes; row += view.stride) {
    sum = sum + view.bits[row];
    sum = sum + view.bits[row + view.stride - 1];
  }
  sum = sum + view.bits[view.imageBytes - 1];
}
