// Helpers of the picture tests: the bytes of a decoded picture's colour table and rows, and the
// grey ramps the decoders give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/image_dib.h"

namespace dib_test {

using Bytes = std::vector<std::uint8_t>;

// The rows, bottom row first, with their padding.
inline Bytes PixelBytes(const PackedDib& dib) {
  const std::uint8_t* bits = dib.Bits();
  return Bytes(bits, bits + std::size_t{dib.Stride()} * dib.header.biHeight);
}

inline Bytes TableBytes(const PackedDib& dib) {
  const auto* table = reinterpret_cast<const std::uint8_t*>(dib.ColorTable());
  return Bytes(table, table + std::size_t{dib.ColorCount()} * 4);
}

// Entry i = i * 255 / (entries - 1) in blue, green and red, or 255 minus that when inverted.
inline Bytes GreyRamp(int entries, bool inverted = false) {
  Bytes table;
  for (int i = 0; i < entries; ++i) {
    auto v = static_cast<std::uint8_t>(i * 255 / (entries - 1));
    if (inverted) v = static_cast<std::uint8_t>(255 - v);
    table.insert(table.end(), {v, v, v, 0});
  }
  return table;
}

}  // namespace dib_test
