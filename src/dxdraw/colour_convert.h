// Channel conversions between the 16-bit x:5:5:5 form and 8-bit bytes.
#pragma once

#include <cstdint>

namespace DxDraw {

// A 5-bit channel widened to 8 bits: 31 gives 255, 1 gives 9.
inline std::uint8_t Widen5(unsigned c) { return static_cast<std::uint8_t>(c << 3 | (c & 7)); }

inline std::uint16_t To555(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  return static_cast<std::uint16_t>((red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
}

}  // namespace DxDraw
