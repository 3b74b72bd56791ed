/*
 * Precomputes the channel arithmetic of 16-bit pixel mixing, so that a blend needs only table
 * reads. Each mixing table is filled for every level and source and destination pair, with Channel
 * cutting fractions and clamping to 0 to 31.
 */
#include "pixel/blend_tables16.h"

std::uint32_t Spread555Table[32768];
std::uint8_t Alpha5Table[33][1024];
std::uint8_t Add5Table[65][1024];
std::uint8_t Sub5Table[33][1024];

namespace {

// Truncation toward zero, then the channel's range.
std::uint8_t Channel(double value) {
  int v = static_cast<int>(value);
  return static_cast<std::uint8_t>(v < 0 ? 0 : v > 31 ? 31 : v);
}

}  // namespace

void BuildBlendTables() {
  // Every value is a whole number of 1/32, exact in double precision.
  for (int level = 0; level <= 32; ++level) {
    double a = level * 0.03125;
    for (int s = 0; s < 32; ++s)
      for (int d = 0; d < 32; ++d) Alpha5Table[level][(s << 5) | d] = Channel(d * (1.0 - a) + s * a);
  }
  for (int level = 0; level <= 64; ++level) {
    for (int s = 0; s < 32; ++s) {
      for (int d = 0; d < 32; ++d) {
        double value;
        if (level <= 32) {
          value = d + s * (level * 0.03125);
        } else {
          double b = (level - 32) * 0.03125;
          // Level 48 with s = 10 gives b = 0.5 and 5 + 15.5 = 20.5, stored as 20.
          value = s * (1.0 - b) + 31.0 * b;
        }
        Add5Table[level][(s << 5) | d] = Channel(value);
      }
    }
  }
  for (int level = 0; level <= 32; ++level) {
    double a = level * 0.03125;
    for (int s = 0; s < 32; ++s)
      for (int d = 0; d < 32; ++d) Sub5Table[level][(s << 5) | d] = Channel(d - s * a);
  }
  // Five clear bits above each channel let a source shifted left by 5 be ORed with a destination
  // without overlap.
  for (std::uint32_t v = 0; v < 32768; ++v)
    Spread555Table[v] = ((v & 0x7c00) << 10) | ((v & 0x3e0) << 5) | (v & 0x1f);
}
