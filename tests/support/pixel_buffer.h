// An owned block of pixels seen as a platform::PixelTarget, top-down or bottom-up in memory.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/font_target.h"

namespace support {

// Holds pixel rows in one vector and describes them through a PixelTarget, which At and Set use to
// find a pixel. Rows are padded to four bytes, so three 24-bit pixels take 12 bytes, not 9.
class PixelBuffer {
 public:
  PixelBuffer(int width, int height, int bitCount, std::uint32_t fill = 0, bool bottomUp = false)
      : stride_((width * bitCount / 8 + 3) & ~3), bytes_(static_cast<std::size_t>(stride_) * height) {
    target_.width = width;
    target_.height = height;
    target_.bitCount = bitCount;
    target_.pitch = bottomUp ? -stride_ : stride_;
    // Bottom-up, the picture's top row is the last one in memory, and the negative pitch steps
    // back towards the start.
    target_.top = bottomUp ? bytes_.data() + static_cast<std::size_t>(stride_) * (height - 1) : bytes_.data();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) Set(x, y, fill);
  }

  const platform::PixelTarget& Target() const { return target_; }

  std::uint32_t At(int x, int y) const {
    const std::uint8_t* p = target_.Row(y) + x * (target_.bitCount / 8);
    // Pixels under 32 bits fill only the low bytes, so the rest must start at zero.
    std::uint32_t v = 0;
    std::memcpy(&v, p, target_.bitCount / 8);
    return v;
  }
  void Set(int x, int y, std::uint32_t v) { std::memcpy(target_.Row(y) + x * (target_.bitCount / 8), &v, target_.bitCount / 8); }

 private:
  int stride_;
  std::vector<std::uint8_t> bytes_;
  platform::PixelTarget target_;
};

}  // namespace support
