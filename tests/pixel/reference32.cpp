/*
 * Computes one expected pixel at a time, splitting it into bytes, working out three colour
 * channels and a separate transparency byte, then packing them again. Compose holds that shared
 * path, and Plain and Mmx hand it a lambda with their own arithmetic. The two differ in where they
 * truncate, so the order of divisions and shifts is part of the expected result.
 */
#include "reference32.h"

#include <algorithm>

namespace reference {
namespace {

int Byte(std::uint32_t v, int i) { return int(v >> (8 * i)) & 0xff; }
int M255(int a, int c) { return a * c / 255; }
int M256(int level, int c) { return level * c / 256; }
// Stretches 0..255 to 0..256 so that 255 becomes full weight under a shift by 8. The value 1 is
// skipped: 1 gives 2 and 255 gives 256.
int W(int a) { return a == 0 ? 0 : a + 1; }

// Op 11 keeps the destination's T byte whatever the row says.
int RowT(const Op32& o, int t, int dt) {
  if (o.op == 11) return dt;
  switch (o.row) {
    case 0: return t;
    case 1: return std::max(0, dt + t - 255);
    case 2: return std::min(255, 255 + dt - t);
    default: return dt;
  }
}

template <class Colour>
std::uint32_t Compose(const Op32& o, std::uint32_t s, std::uint32_t d, bool masked, Colour colour) {
  int t = Byte(s, 3), dt = Byte(d, 3);
  std::uint32_t out = std::uint32_t(RowT(o, t, dt)) << 24;
  for (int c = 0; c < 3; ++c) {
    int sc = masked ? Byte(s, c) & Byte(o.andMask, c) : Byte(s, c);
    out |= std::uint32_t(colour(sc, Byte(d, c), t, dt)) << (8 * c);
  }
  return out;
}

}  // namespace

std::uint32_t Plain(const Op32& o, std::uint32_t s, std::uint32_t d, int r) {
  bool blend = o.flags & 0x10000;
  bool masked = o.op == 5 || (o.flags & 0x40000);
  int level = o.level;
  // Above 256 the colour moves toward 255. Level 384 with c = 101 gives 50 + 127 = 177, while the
  // single truncation in Mmx gives 178.
  auto ramp = [&](int c) { return level <= 256 ? M256(level, c) : M256(512 - level, c) + M256(level - 256, 255); };
  return Compose(o, s, d, masked, [&](int sc, int dc, int t, int dt) {
    auto tblend = [&](int x) { return M255(255 - t, x) + M255(t, dc); };
    auto mix = [&](int a) { return M255(a, sc) + M255(255 - a, dc); };
    int scaled = blend ? M255(255 - t, M256(level, sc)) : M256(level, sc);
    switch (o.op) {
      case 0: return blend ? tblend(sc) : sc;
      case 1: return blend ? tblend(ramp(sc)) : ramp(sc);
      case 2:
        if (level > 256) return blend ? tblend(ramp(sc)) : ramp(sc);
        return blend ? mix(M256(level, 255 - t)) : M256(level, sc) + M256(256 - level, dc);
      case 3: return std::min(255, dc + scaled);
      case 4: return std::max(0, dc - scaled);
      case 10: return dc ^ scaled;
      case 11: return mix(blend ? M256(level, M255(255 - dt, 255 - t)) : M256(level, 255 - dt));
      default: {
        int a = std::clamp(r + level - 256, 0, 255);
        return mix(blend ? M255(a, 255 - t) : a);
      }
    }
  });
}

std::uint32_t Mmx(const Op32& o, std::uint32_t s, std::uint32_t d, int r) {
  bool blend = o.flags & 0x10000;
  int level = o.level;
  auto ramp = [&](int c) { return level <= 256 ? (c * level) >> 8 : (c * (512 - level) + 255 * (level - 256)) >> 8; };
  // The AND mask is applied whatever the flags say, so andMask must be all ones when no masking is
  // wanted.
  return Compose(o, s, d, true, [&](int sc, int dc, int t, int dt) {
    auto over = [&](int x) { return (x * (256 - W(t)) + dc * W(t)) >> 8; };
    auto mix = [&](int a) { return (sc * W(a) + dc * (256 - W(a))) >> 8; };
    int a = M256(level, 255 - t);
    switch (o.op) {
      case 0: return blend ? over(sc) : sc;
      case 1: return blend ? over(ramp(sc)) : ramp(sc);
      case 2:
        if (level > 256) return blend ? over(ramp(sc)) : ramp(sc);
        return blend ? mix(a) : (sc * level + dc * (256 - level)) >> 8;
      case 3: return std::min(255, dc + ((sc * (blend ? W(a) : level)) >> 8));
      // Subtracting before the shift rounds the result down: dc 10, sc 1, level 128 gives 2432 >>
      // 8 = 9, where Plain gives 10.
      case 4: return std::max(0, 256 * dc - sc * (blend ? W(a) : level)) >> 8;
      case 10: return dc ^ ((sc * (blend ? W(a) : level)) >> 8);
      case 11: return mix(blend ? (a * (256 - W(dt))) >> 8 : M256(level, 255 - dt));
      default: {
        int ramp0 = std::clamp(r + level - 256, 0, 255);
        // W(255 - t) is not 256 - W(t): for t = 1 they are 255 and 254.
        return mix(blend ? (ramp0 * W(255 - t)) >> 8 : ramp0);
      }
    }
  });
}

}  // namespace reference
