/*
 * Unpacks an LZSS stream by writing each output byte to both destination and ring, stopping at the
 * end of input, a cut-off item or overflow.
 */
#include "archive/lzss.h"

#include <array>
#include <cstring>

std::optional<std::size_t> DecodeLzss(std::uint8_t* destination, std::size_t destinationSize,
                                      const std::uint8_t* source, std::size_t sourceLength) {
  // A fresh ring for every decode, so one entry's result never depends on the one before.
  std::array<std::uint8_t, kLzssRingSize> ring{};
  std::size_t r = kLzssRingStart;
  std::size_t in = 0;
  std::size_t out = 0;
  unsigned flags = 0;
  bool overflow = false;

  auto emit = [&](std::uint8_t byte) {
    if (out == destinationSize) {
      overflow = true;
      return;
    }
    destination[out++] = byte;
    ring[r] = byte;
    r = (r + 1) % kLzssRingSize;
  };

  while (!overflow) {
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      if (in == sourceLength) break;
      // The high ones count the items: after eight shifts bit 8 is clear and the next flag byte is
      // loaded.
      flags = source[in++] | 0xFF00u;
    }
    if (flags & 1) {
      if (in == sourceLength) break;
      emit(source[in++]);
    } else {
      if (sourceLength - in < 2) break;
      unsigned b1 = source[in++];
      unsigned b2 = source[in++];
      // Bytes EE F0 give position 0xFEE (4078) and length 3.
      std::size_t p = b1 | ((b2 & 0xF0u) << 4);
      std::size_t length = (b2 & 0x0Fu) + kLzssMinMatch;
      // Copying bytewise lets a match read bytes it has just written.
      for (std::size_t k = 0; k < length && !overflow; ++k) emit(ring[(p + k) % kLzssRingSize]);
    }
  }

  if (out < destinationSize) std::memset(destination + out, 0, destinationSize - out);
  if (overflow) return std::nullopt;
  return out;
}
