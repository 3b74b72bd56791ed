// The 32-bit routines of the MMX form, written once over the vector operations of simd_lanes.h.
// Each colour byte is computed in its own 16-bit word exactly as the MMX form defines it: weights
// out of 256, w(a) = a + 1 (0 for 0), one truncation (>> 8) per blend. The transparency byte is
// then written by the row mode. A routine draws width / 2 pairs per row and never touches an odd
// last column. Included by one file per instruction set, which builds its table with
// TAVOKA_PAIRED_TABLE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pixel/blit.h"
#include "pixel/copy_rows.h"
#include "pixel/simd_lanes.h"

namespace {

// What a routine settles once per call, broadcast into registers of type V.
template <class V>
struct PairedConstants {
  using R = typename V::R;
  R andMask, colourBytes, transparencyBytes, ones, w255, w256;
  R level, invLevel;           // L and 256 - L
  R highScale, highOffset;     // 512 - L and 255 * (L - 256), for levels above 256
  R levelLess256;              // L - 256 (signed), the rule ramp's offset
  std::uint64_t pairT;         // the T bits of two pixels that the AND mask keeps

  PairedConstants(std::uint32_t mask, int l)
      : andMask(V::Set32(mask)),
        colourBytes(V::Set32(0x00ffffff)),
        transparencyBytes(V::Set32(0xff000000)),
        ones(V::Set16(1)),
        w255(V::Set16(255)),
        w256(V::Set16(256)),
        level(V::Set16(l)),
        invLevel(V::Set16(256 - l)),
        highScale(V::Set16(512 - l)),
        highOffset(V::Set16(l > 256 ? 255 * (l - 256) : 0)),
        levelLess256(V::Set16(l - 256)),
        pairT(0xff000000ff000000u & (std::uint64_t{mask} << 32 | mask)) {}
};

template <class V>
using Constants = PairedConstants<typename V::Lanes>;

// w(a): a + 1, but 0 for 0 (a of 0 to 255: min(a, 1) is 0 or 1).
template <class V>
typename V::R Weight(typename V::R a, const Constants<V>& k) {
  return V::Add(a, V::Min16(a, k.ones));
}

// (x * w + d * (256 - w)) >> 8
template <class V>
typename V::R Mix(typename V::R x, typename V::R d, typename V::R w, const Constants<V>& k) {
  return V::Shr8(V::Add(V::Mul(x, w), V::Mul(d, V::Sub(k.w256, w))));
}

// The colour words of one half: x the masked source's words, d the destination's, m the mask's.
template <class V, int Op, bool Blend, bool High>
typename V::R ColourWords(typename V::R x, typename V::R d, typename V::R m, const Constants<V>& k) {
  using R = typename V::R;
  R t = V::SpreadWord3(x);
  auto sourceWeight = [&] { return Weight<V>(V::Shr8(V::Mul(V::Sub(k.w255, t), k.level)), k); };  // w(m256(L, 255 - T))
  auto ramp = [&] {
    return High ? V::Shr8(V::Add(V::Mul(x, k.highScale), k.highOffset)) : V::Shr8(V::Mul(x, k.level));
  };
  if constexpr (Op == kOpCopy) {
    return Mix<V>(d, x, Weight<V>(t, k), k);  // (x * (256 - w(T)) + d * w(T)) >> 8
  } else if constexpr (Op == kOpBrightness || (Op == kOpBlendLevel && High)) {
    R y = ramp();
    return Blend ? Mix<V>(d, y, Weight<V>(t, k), k) : y;
  } else if constexpr (Op == kOpBlendLevel) {
    if constexpr (Blend) return Mix<V>(x, d, sourceWeight(), k);
    else return V::Shr8(V::Add(V::Mul(x, k.level), V::Mul(d, k.invLevel)));
  } else if constexpr (Op == kOpAdd || Op == kOpXor) {
    return V::Shr8(V::Mul(x, Blend ? sourceWeight() : k.level));  // combined with d as bytes
  } else if constexpr (Op == kOpSub) {
    return V::Shr8(V::SubSat16(V::Shl8(d), V::Mul(x, Blend ? sourceWeight() : k.level)));
  } else if constexpr (Op == kOpBlendByDest) {
    R dt = V::SpreadWord3(d);
    R a;
    if constexpr (Blend) {
      R scaled = V::Shr8(V::Mul(V::Sub(k.w255, t), k.level));
      a = V::Shr8(V::Mul(scaled, V::Sub(k.w256, Weight<V>(dt, k))));
    } else {
      a = V::Shr8(V::Mul(V::Sub(k.w255, dt), k.level));
    }
    return Mix<V>(x, d, Weight<V>(a, k), k);
  } else {
    static_assert(Op == kOpRuleSoft);
    R r = V::SpreadWord0(m);
    R a = V::Min16(V::Max16(V::Add(r, k.levelLess256), V::Zero()), k.w255);
    if constexpr (Blend) a = V::Shr8(V::Mul(a, Weight<V>(V::Sub(k.w255, t), k)));
    return Mix<V>(x, d, Weight<V>(a, k), k);
  }
}

// The transparency bytes by the row mode, from the masked source s and the destination d. Rows 1
// and 2 combine the opacities 255 - T: 255 - min(255, (255 - dT) + (255 - sT)) is dT - (255 - sT)
// saturated at 0, and 255 - max(0, sT - dT) is dT + (255 - sT) saturated at 255, the values of
// the plain form's tables.
template <class V, int Op, int Row>
typename V::R Transparency(typename V::R s, typename V::R d, const Constants<V>& k) {
  if constexpr (Op == kOpBlendByDest || Row == 3) {
    return d;
  } else if constexpr (Row == 0) {
    return s;
  } else {
    auto sOpacity = V::Xor(s, V::Eq16(k.ones, k.ones));
    return Row == 1 ? V::SubSat8(d, sOpacity) : V::AddSat8(d, sOpacity);
  }
}

// The source ANDed with the mask; Masked is false when the mask keeps every bit.
template <class V, bool Masked>
typename V::R MaskedSource(const std::byte* src, const Constants<V>& k) {
  return Masked ? V::And(V::Load(src), k.andMask) : V::Load(src);
}

// Whether the masked source's T bytes over Groups registers are all 0, all 255 or neither.
#ifdef __SSE4_1__
// One PTEST of a register.
constexpr int kTestGroups = 1;

template <class V, int Groups, bool Masked>
Bits SourceCover(const std::byte* src, const Constants<V>& k) {
  static_assert(Groups == 1);
  return V::Test(MaskedSource<V, Masked>(src, k), k.transparencyBytes);
}
#else
// Without PTEST the T bytes are read as 64-bit words (two pixels each) and tested with integer
// operations, which leaves the vector units, where the blends are bound, to the blends. Either
// end needs the T bytes of the first two pixels and the last two equal, which one XOR rules out
// for all but one random group in 65536 (a pair is one word: it is always tested in full). The
// test decides over two registers, to cost less beside the blends.
constexpr int kTestGroups = 2;

template <class V, int Groups, bool>
Bits SourceCover(const std::byte* src, const Constants<V>& k) {
  constexpr int kWords = V::kPixels / 2 * Groups;
  auto word = [src](int i) {
    std::uint64_t two;
    std::memcpy(&two, src + 8 * i, 8);
    return two;
  };
  if (kWords > 1 && ((word(0) ^ word(kWords - 1)) & k.pairT) != 0) [[likely]] return Bits::Some;
  std::uint64_t all = word(0), any = all;
  for (int i = 1; i < kWords; ++i) {
    all &= word(i);
    any |= word(i);
  }
  if ((all & k.pairT) == 0xff000000ff000000u) return Bits::All;
  return (any & k.pairT) == 0 ? Bits::None : Bits::Some;
}
#endif

// The formulas for V::kPixels pixels.
template <class V, int Op, int Row, bool Blend, bool High, bool Masked>
void Formulas(std::byte* dst, const std::byte* src, const std::byte* mask, const Constants<V>& k) {
  using R = typename V::R;
  R s = MaskedSource<V, Masked>(src, k);
  R d = V::Load(dst);
  R colour;
  if constexpr (Op == kOpCopy && !Blend) {
    colour = s;
  } else {
    R m = Op == kOpRuleSoft ? V::Load(mask) : V::Zero();
    R lo = ColourWords<V, Op, Blend, High>(V::Lo(s), V::Lo(d), V::Lo(m), k);
    R hi = ColourWords<V, Op, Blend, High>(V::Hi(s), V::Hi(d), V::Hi(m), k);
    colour = V::Pack(lo, hi);
    if constexpr (Op == kOpAdd) colour = V::AddSat8(d, colour);
    if constexpr (Op == kOpXor) colour = V::Xor(d, colour);
  }
  R t = Transparency<V, Op, Row>(s, d, k);
  V::Store(dst, V::Or(V::And(colour, k.colourBytes), V::And(t, k.transparencyBytes)));
}

// Draws Groups * V::kPixels pixels, deciding once for all of them whether the source's
// transparency settles their pixels without the formulas.
template <class V, int Groups, int Op, int Row, bool Blend, bool High, bool Masked>
void Step(std::byte* dst, const std::byte* src, const std::byte* mask, const Constants<V>& k) {
  constexpr std::ptrdiff_t kBytes = V::kPixels * 4;
  if constexpr (Blend) {
    // Under source transparency an invisible source leaves the destination's colour in every op,
    // since its weight w(0) is 0 (and the weight 256 - w(255) of op 0's source); the row mode then
    // writes dT again, except row 0, which writes 255. An opaque source in op 0 is the masked
    // source's colour exactly. Both give the pixels of the formulas.
    Bits cover = SourceCover<V, Groups, Masked>(src, k);
    if (cover == Bits::All) {
      if constexpr (Row == 0 && Op != kOpBlendByDest)
        for (int g = 0; g < Groups; ++g) V::Store(dst + g * kBytes, V::Or(V::Load(dst + g * kBytes), k.transparencyBytes));
      return;
    }
    if (Op == kOpCopy && cover == Bits::None) {
      for (int g = 0; g < Groups; ++g) {
        typename V::R s = MaskedSource<V, Masked>(src + g * kBytes, k);
        typename V::R t = Transparency<V, Op, Row>(s, V::Load(dst + g * kBytes), k);
        V::Store(dst + g * kBytes, V::Or(V::And(s, k.colourBytes), V::And(t, k.transparencyBytes)));
      }
      return;
    }
  }
  for (int g = 0; g < Groups; ++g)
    Formulas<V, Op, Row, Blend, High, Masked>(dst + g * kBytes, src + g * kBytes, Op == kOpRuleSoft ? mask + g * kBytes : nullptr, k);
}

// Kept out of line: inlined into Paired, which calls one of eight of them, the loops came out a few
// per cent slower on layers of opaque and invisible runs.
template <class Wide, int Op, int Row, bool Blend, bool High, bool Masked>
[[gnu::noinline]] void PairedRows(std::byte* dst, const std::byte* src, const std::byte* mask, int width, std::uint32_t andMask,
                int level, std::ptrdiff_t dstPitch, std::ptrdiff_t srcPitch, std::ptrdiff_t maskPitch, int height) {
  const Constants<Wide> wide(andMask, level);
  const Constants<Sse2> narrow(andMask, level);
  for (int y = 0; y < height; ++y) {
    std::byte* d = dst + y * dstPitch;
    const std::byte* s = src + y * srcPitch;
    const std::byte* m = Op == kOpRuleSoft ? mask + y * maskPitch : nullptr;
    auto at = [&](int x) { return std::ptrdiff_t{x} * 4; };
    int x = 0;
    constexpr int kStep = Wide::kPixels * kTestGroups;
    for (; x + kStep <= width; x += kStep)
      Step<Wide, kTestGroups, Op, Row, Blend, High, Masked>(d + at(x), s + at(x), m ? m + at(x) : nullptr, wide);
    if (x + Sse2::kPixels <= width) {
      Step<Sse2, 1, Op, Row, Blend, High, Masked>(d + at(x), s + at(x), m ? m + at(x) : nullptr, narrow);
      x += Sse2::kPixels;
    }
    if (x + 2 <= width) Step<Sse2Pair, 1, Op, Row, Blend, High, Masked>(d + at(x), s + at(x), m ? m + at(x) : nullptr, narrow);
  }
}

template <class Wide, int Op, int Row>
void Paired(void* dst, const void* src, const void* mask, int width, const BlitParams* params, std::ptrdiff_t dstPitch,
            std::ptrdiff_t srcPitch, std::ptrdiff_t maskPitch, int height) {
  auto* d = static_cast<std::byte*>(dst);
  auto* s = static_cast<const std::byte*>(src);
  auto* m = static_cast<const std::byte*>(mask);
  bool blend = (params->flags & kBlitSourceTransparency) != 0;
  int level = static_cast<std::int16_t>(params->level);
  bool high = (Op == kOpBrightness || Op == kOpBlendLevel) && level > 256;
  width &= ~1;
  if (Op == kOpCopy && Row == 0 && !blend && params->andMask == 0xffffffffu)
    return CopyPixelRows(d, s, width, dstPitch, srcPitch, height);
  std::uint32_t andMask = params->andMask;
  // Each setting has its own loops. Without VEX encodings the AND is an instruction of its own
  // after the load, so a mask that keeps every bit gets loops without it; with them it takes its
  // operand from memory and costs next to nothing.
  auto rows = [&]<bool Blend, bool High> {
#ifndef __AVX__
    if (andMask == 0xffffffffu)
      return PairedRows<Wide, Op, Row, Blend, High, false>(d, s, m, width, andMask, level, dstPitch, srcPitch, maskPitch, height);
#endif
    PairedRows<Wide, Op, Row, Blend, High, true>(d, s, m, width, andMask, level, dstPitch, srcPitch, maskPitch, height);
  };
  if (blend) {
    if (high) rows.template operator()<true, true>();
    else rows.template operator()<true, false>();
  } else {
    if (high) rows.template operator()<false, true>();
    else rows.template operator()<false, false>();
  }
}

}  // namespace

// The table of one instruction set: the same entries as the plain table.
#define TAVOKA_PAIRED_ROW(Wide, n)                                                                      \
  {&Paired<Wide, kOpCopy, n>, &Paired<Wide, kOpBrightness, n>, &Paired<Wide, kOpBlendLevel, n>,          \
   &Paired<Wide, kOpAdd, n>, &Paired<Wide, kOpSub, n>, &Paired<Wide, kOpRuleSoft, n>, nullptr, nullptr,  \
   nullptr, nullptr, &Paired<Wide, kOpXor, n>, &Paired<Wide, kOpBlendByDest, 3>}
#define TAVOKA_PAIRED_TABLE(Wide)                                                                     \
  {TAVOKA_PAIRED_ROW(Wide, 0), TAVOKA_PAIRED_ROW(Wide, 1), TAVOKA_PAIRED_ROW(Wide, 2), TAVOKA_PAIRED_ROW(Wide, 3)}
