// The per-pixel rules of the 16-bit ops, shared by the plain routines and the block routines
// (which draw the pixels after a row's last block exactly as the plain ones do).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "pixel/blend_tables16.h"
#include "pixel/blit.h"

namespace blit16 {

// Which source pixels a transparency-mode byte leaves out.
enum class Skip { None, Flagged, Key, Both };

inline Skip SkipOf(std::uint32_t flags) {
  switch (flags & kBlitModeMask) {
    case 0x10000: return Skip::Flagged;
    case 0x40000: return Skip::Key;
    case 0x50000: return Skip::Both;
    default: return Skip::None;
  }
}

// Ops 7 and 8 know only the key mode.
inline Skip KeySkipOnly(std::uint32_t flags) {
  return (flags & kBlitModeMask) == 0x40000 ? Skip::Key : Skip::None;
}

// Calls fn with the skip rule as a compile-time constant, so each mode gets a loop of its own.
template <typename Fn>
inline void WithSkip(Skip skip, Fn fn) {
  switch (skip) {
    case Skip::None: fn(std::integral_constant<Skip, Skip::None>{}); break;
    case Skip::Flagged: fn(std::integral_constant<Skip, Skip::Flagged>{}); break;
    case Skip::Key: fn(std::integral_constant<Skip, Skip::Key>{}); break;
    case Skip::Both: fn(std::integral_constant<Skip, Skip::Both>{}); break;
  }
}

template <Skip S>
inline bool Skipped(std::uint16_t s, std::uint32_t key) {
  bool flagged = (s & 0x8000) != 0;
  bool keyed = (s & 0x7fffu) == key;
  if constexpr (S == Skip::Flagged) return flagged;
  else if constexpr (S == Skip::Key) return keyed;
  else if constexpr (S == Skip::Both) return flagged || keyed;
  else return false;
}

// The written word: the op's colour bits and bit 15 by the row mode.
template <int Row>
inline std::uint16_t WithRow(std::uint32_t colour, std::uint16_t s, std::uint16_t d) {
  if constexpr (Row == 0) return static_cast<std::uint16_t>(colour | (s & 0x8000u));
  else if constexpr (Row == 1) return static_cast<std::uint16_t>(colour);
  else if constexpr (Row == 2) return static_cast<std::uint16_t>(colour | 0x8000u);
  else return static_cast<std::uint16_t>(colour | (~d & 0x8000u));
}

// The mixed colour of s over d through a 1 KiB slice: three byte lookups.
inline std::uint32_t Mix(const std::uint8_t* slice, std::uint16_t s, std::uint16_t d) {
  std::uint32_t k = (Spread555Table[s & 0x7fff] << 5) | Spread555Table[d & 0x7fff];
  return (std::uint32_t{slice[(k >> 20) & 0x3ff]} << 10) | (std::uint32_t{slice[(k >> 10) & 0x3ff]} << 5) |
         slice[k & 0x3ff];
}

// The same with the source alone (destination channel 0).
inline std::uint32_t MixSource(const std::uint8_t* slice, std::uint16_t s) {
  std::uint32_t k = Spread555Table[s & 0x7fff] << 5;
  return (std::uint32_t{slice[(k >> 20) & 0x3ff]} << 10) | (std::uint32_t{slice[(k >> 10) & 0x3ff]} << 5) |
         slice[k & 0x3ff];
}

// What one call reads of its parameters, settled once.
struct Context {
  std::uint32_t key;
  std::uint32_t destKey;
  std::uint32_t andMask;
  std::uint32_t maskXor;
  int level;  // the signed low 16 bits; Blt has kept it inside the op's tables
};

inline Context MakeContext(const BlitParams* p) {
  return Context{p->key & 0x7fffu, p->destKey & 0x7fffu, p->andMask & 0xffffu, p->maskXor[0] & 0xffffu,
                 static_cast<std::int16_t>(p->level)};
}

// The rule ops' weight of a pixel from its mask pixel.
inline int RuleSoftWeight(std::uint16_t maskPixel, std::uint32_t maskXor, int level) {
  int m = static_cast<int>((maskPixel ^ maskXor) & 31u);
  int mm = m > 0 ? m + 1 : 0;
  return std::clamp(mm + level - 32, 0, 32);
}

inline int RuleHardWeight(std::uint16_t maskPixel, std::uint32_t maskXor, int level) {
  int m = static_cast<int>((maskPixel ^ maskXor) & 31u);
  return m < level ? 32 : 0;
}

// Each op: the transparency modes it knows, and Colour(): false leaves the pixel out (op 9's
// key), else the colour bits of the drawn pixel.
struct CopyOp {
  static Skip SkipFor(std::uint32_t flags) { return SkipOf(flags); }
  static bool Colour(const Context&, std::uint16_t s, std::uint16_t, std::uint16_t, std::uint32_t& c) {
    c = s & 0x7fffu;
    return true;
  }
};

struct CopyAndOp {
  static Skip SkipFor(std::uint32_t flags) { return SkipOf(flags); }
  static bool Colour(const Context& x, std::uint16_t s, std::uint16_t, std::uint16_t, std::uint32_t& c) {
    c = s & x.andMask & 0x7fffu;
    return true;
  }
};

struct XorOp {
  static Skip SkipFor(std::uint32_t flags) { return SkipOf(flags); }
  static bool Colour(const Context&, std::uint16_t s, std::uint16_t d, std::uint16_t, std::uint32_t& c) {
    c = (s ^ d) & 0x7fffu;
    return true;
  }
};

struct BrightnessOp {
  static Skip SkipFor(std::uint32_t flags) { return SkipOf(flags); }
  static bool Colour(const Context& x, std::uint16_t s, std::uint16_t, std::uint16_t, std::uint32_t& c) {
    c = MixSource(Add5Table[x.level], s);
    return true;
  }
};

struct AddOp {
  static Skip SkipFor(std::uint32_t flags) { return SkipOf(flags); }
  static bool Colour(const Context& x, std::uint16_t s, std::uint16_t d, std::uint16_t, std::uint32_t& c) {
    c = Mix(Add5Table[x.level], s, d);
    return true;
  }
};

struct AddFlaggedOp {
  static Skip SkipFor(std::uint32_t flags) { return KeySkipOnly(flags); }
  static bool Colour(const Context& x, std::uint16_t s, std::uint16_t d, std::uint16_t, std::uint32_t& c) {
    c = (s & 0x8000) ? Mix(Add5Table[x.level], s, d) : MixSource(Add5Table[x.level], s);
    return true;
  }
};

struct SubOp {
  static Skip SkipFor(std::uint32_t flags) { return SkipOf(flags); }
  static bool Colour(const Context& x, std::uint16_t s, std::uint16_t d, std::uint16_t, std::uint32_t& c) {
    c = Mix(Sub5Table[x.level], s, d);
    return true;
  }
};

struct SubFlaggedOp {
  static Skip SkipFor(std::uint32_t flags) { return KeySkipOnly(flags); }
  static bool Colour(const Context& x, std::uint16_t s, std::uint16_t d, std::uint16_t, std::uint32_t& c) {
    c = (s & 0x8000) ? Mix(Sub5Table[x.level], s, d) : MixSource(Add5Table[x.level], s);
    return true;
  }
};

struct AlphaOp {
  static Skip SkipFor(std::uint32_t flags) { return SkipOf(flags); }
  static bool Colour(const Context& x, std::uint16_t s, std::uint16_t d, std::uint16_t, std::uint32_t& c) {
    c = Mix(Alpha5Table[x.level], s, d);
    return true;
  }
};

struct AlphaFlaggedOp {
  static Skip SkipFor(std::uint32_t) { return Skip::None; }
  static bool Colour(const Context& x, std::uint16_t s, std::uint16_t d, std::uint16_t, std::uint32_t& c) {
    if (s & 0x8000) {
      c = Mix(Alpha5Table[x.level], s, d);
      return true;
    }
    if ((s & 0x7fffu) == x.key) return false;
    c = s;
    return true;
  }
};

struct AlphaOrCopyOnEmptyOp {
  static Skip SkipFor(std::uint32_t flags) { return SkipOf(flags); }
  static bool Colour(const Context& x, std::uint16_t s, std::uint16_t d, std::uint16_t, std::uint32_t& c) {
    c = (d & 0x8000) ? (s & 0x7fffu) : Mix(Alpha5Table[x.level], s, d);
    return true;
  }
};

struct AlphaOnKeyOp {
  static Skip SkipFor(std::uint32_t flags) { return SkipOf(flags); }
  static bool Colour(const Context& x, std::uint16_t s, std::uint16_t d, std::uint16_t, std::uint32_t& c) {
    c = (d & 0x7fffu) == x.destKey ? Mix(Alpha5Table[x.level], s, d) : (s & 0x7fffu);
    return true;
  }
};

struct RuleSoftOp {
  static Skip SkipFor(std::uint32_t flags) { return SkipOf(flags); }
  static bool Colour(const Context& x, std::uint16_t s, std::uint16_t d, std::uint16_t m, std::uint32_t& c) {
    c = Mix(Alpha5Table[RuleSoftWeight(m, x.maskXor, x.level)], s, d);
    return true;
  }
};

struct RuleHardOp {
  static Skip SkipFor(std::uint32_t flags) { return SkipOf(flags); }
  static bool Colour(const Context& x, std::uint16_t s, std::uint16_t d, std::uint16_t m, std::uint32_t& c) {
    c = Mix(Alpha5Table[RuleHardWeight(m, x.maskXor, x.level)], s, d);
    return true;
  }
};

// One pixel as the plain routine draws it.
template <class Op, int Row, Skip S>
inline void DrawPixel(const Context& x, std::uint16_t* dst, std::uint16_t s, std::uint16_t m) {
  if (Skipped<S>(s, x.key)) return;
  std::uint16_t d = *dst;
  std::uint32_t c;
  if (Op::Colour(x, s, d, m, c)) *dst = WithRow<Row>(c, s, d);
}

// Row walking with signed pitches from the first pixel of each rectangle.
struct Rows {
  std::byte* dst;
  const std::byte* src;
  const std::byte* mask;
  std::ptrdiff_t dstPitch, srcPitch, maskPitch;

  std::uint16_t* Dst(int y) const { return reinterpret_cast<std::uint16_t*>(dst + y * dstPitch); }
  const std::uint16_t* Src(int y) const { return reinterpret_cast<const std::uint16_t*>(src + y * srcPitch); }
  const std::uint16_t* Mask(int y) const {
    return mask ? reinterpret_cast<const std::uint16_t*>(mask + y * maskPitch) : nullptr;
  }
};

}  // namespace blit16

// One row of a 16-bit table, ops 0 to 13 from a routine template over the op and the row mode;
// ops 14 and 15 are empty.
#define BLIT16_ROW(Routine, Row)                                                                              \
  {                                                                                                           \
    Routine<blit16::CopyOp, Row>, Routine<blit16::BrightnessOp, Row>, Routine<blit16::AlphaOp, Row>,          \
        Routine<blit16::AddOp, Row>, Routine<blit16::SubOp, Row>, Routine<blit16::RuleSoftOp, Row>,           \
        Routine<blit16::RuleHardOp, Row>, Routine<blit16::AddFlaggedOp, Row>,                                 \
        Routine<blit16::SubFlaggedOp, Row>, Routine<blit16::AlphaFlaggedOp, Row>, Routine<blit16::XorOp, Row>, \
        Routine<blit16::AlphaOrCopyOnEmptyOp, Row>, Routine<blit16::AlphaOnKeyOp, Row>,                       \
        Routine<blit16::CopyAndOp, Row>, nullptr, nullptr                                                     \
  }
