// The block (MMX form) 16-bit routines and Blit16MmxTable. Each row is drawn in blocks of four
// pixels whose colours are computed with 16-bit multiplications instead of the tables; every word
// of a block is written back, the skipped ones with their old value. The pixels after a row's last
// block are drawn one at a time with the plain rule. Inside each op's level range the results
// equal the plain routines' word for word.
#include <cstring>

#include "pixel/blit16_rules.h"

namespace blit16 {
namespace {

constexpr int kLanes = 4;

struct Block {
  std::uint16_t s[kLanes], d[kLanes], m[kLanes];
  std::uint32_t c[kLanes];      // colour bits
  bool drawn[kLanes] = {true, true, true, true};  // op 9 leaves key-coloured sources out
};

inline std::uint32_t Ch(std::uint32_t v, int shift) { return (v >> shift) & 31u; }

inline std::uint32_t Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return (r << 10) | (g << 5) | b; }

// (s·a + d·(32 − a)) >> 5 for each channel; a copy is a = 32.
inline std::uint32_t BlendLane(std::uint16_t s, std::uint16_t d, std::uint32_t a) {
  auto mix = [&](int shift) { return (Ch(s, shift) * a + Ch(d, shift) * (32 - a)) >> 5; };
  return Pack(mix(10), mix(5), mix(0));
}

// Channels at the top of a 16-bit word: min(65535, s·64·L + d·2048) >> 11.
inline std::uint32_t AddLane(std::uint16_t s, std::uint32_t dTerm, std::uint32_t level, int shift) {
  std::uint32_t sum = Ch(s, shift) * 64u * level + dTerm;
  return (sum > 65535u ? 65535u : sum) >> 11;
}

// max(0, d·2048 − s·64·L) >> 11.
inline std::uint32_t SubLane(std::uint16_t s, std::uint16_t d, std::uint32_t level, int shift) {
  std::uint32_t take = Ch(s, shift) * 64u * level, have = Ch(d, shift) * 2048u;
  return (have > take ? have - take : 0u) >> 11;
}

// Per op: Compute() fills the block's colours (and op 9's drawn lanes); Whole() is true when the
// op's level takes the table path for whole rows, as ops 3 and 7 do above 32.
template <class Op>
struct BlockMath;

template <>
struct BlockMath<CopyOp> {
  static bool Whole(const Context&) { return false; }
  static void Compute(const Context&, const BlitParams*, Block& b) {
    for (int i = 0; i < kLanes; ++i) b.c[i] = b.s[i] & 0x7fffu;
  }
};

template <>
struct BlockMath<CopyAndOp> {
  static bool Whole(const Context&) { return false; }
  static void Compute(const Context& x, const BlitParams*, Block& b) {
    for (int i = 0; i < kLanes; ++i) b.c[i] = b.s[i] & x.andMask & 0x7fffu;
  }
};

template <>
struct BlockMath<XorOp> {
  static bool Whole(const Context&) { return false; }
  static void Compute(const Context&, const BlitParams*, Block& b) {
    for (int i = 0; i < kLanes; ++i) b.c[i] = (b.s[i] ^ b.d[i]) & 0x7fffu;
  }
};

template <>
struct BlockMath<BrightnessOp> {
  static bool Whole(const Context&) { return false; }
  static void Compute(const Context& x, const BlitParams*, Block& b) {
    std::uint32_t level = static_cast<std::uint32_t>(x.level);
    if (level <= 32) {
      for (int i = 0; i < kLanes; ++i) {
        auto scale = [&](int shift) { return (Ch(b.s[i], shift) * level) >> 5; };
        b.c[i] = Pack(scale(10), scale(5), scale(0));
      }
    } else {  // toward white
      std::uint32_t a = 64 - level, w = level - 32;
      for (int i = 0; i < kLanes; ++i) {
        auto lift = [&](int shift) { return (Ch(b.s[i], shift) * a + 31u * w) >> 5; };
        b.c[i] = Pack(lift(10), lift(5), lift(0));
      }
    }
  }
};

template <bool Flagged>
struct AddMath {
  static bool Whole(const Context& x) { return x.level > 32; }
  static void Compute(const Context& x, const BlitParams*, Block& b) {
    std::uint32_t level = static_cast<std::uint32_t>(x.level);
    for (int i = 0; i < kLanes; ++i) {
      bool withDest = !Flagged || (b.s[i] & 0x8000);
      auto add = [&](int shift) { return AddLane(b.s[i], withDest ? Ch(b.d[i], shift) * 2048u : 0u, level, shift); };
      b.c[i] = Pack(add(10), add(5), add(0));
    }
  }
};
template <>
struct BlockMath<AddOp> : AddMath<false> {};
template <>
struct BlockMath<AddFlaggedOp> : AddMath<true> {};

template <bool Flagged>
struct SubMath {
  static bool Whole(const Context&) { return false; }
  static void Compute(const Context& x, const BlitParams*, Block& b) {
    std::uint32_t level = static_cast<std::uint32_t>(x.level);
    for (int i = 0; i < kLanes; ++i) {
      bool subtract = !Flagged || (b.s[i] & 0x8000);
      auto sub = [&](int shift) {
        return subtract ? SubLane(b.s[i], b.d[i], level, shift) : (Ch(b.s[i], shift) * 64u * level) >> 11;
      };
      b.c[i] = Pack(sub(10), sub(5), sub(0));
    }
  }
};
template <>
struct BlockMath<SubOp> : SubMath<false> {};
template <>
struct BlockMath<SubFlaggedOp> : SubMath<true> {};

// The blends: the weight of each lane, then one formula.
template <class Weight>
struct BlendMath {
  static bool Whole(const Context&) { return false; }
  static void Compute(const Context& x, const BlitParams* p, Block& b) {
    for (int i = 0; i < kLanes; ++i) b.c[i] = BlendLane(b.s[i], b.d[i], Weight::Of(x, p, b, i));
  }
};

struct AlphaWeight {
  static std::uint32_t Of(const Context& x, const BlitParams*, Block&, int) { return static_cast<std::uint32_t>(x.level); }
};
struct AlphaFlaggedWeight {
  static std::uint32_t Of(const Context& x, const BlitParams*, Block& b, int i) {
    b.drawn[i] = b.s[i] != x.key;  // a flagged source never equals the 15-bit key
    return (b.s[i] & 0x8000) ? static_cast<std::uint32_t>(x.level) : 32u;
  }
};
struct CopyOnEmptyWeight {
  static std::uint32_t Of(const Context& x, const BlitParams*, Block& b, int i) {
    return (b.d[i] & 0x8000) ? 32u : static_cast<std::uint32_t>(x.level);
  }
};
struct OnKeyWeight {
  static std::uint32_t Of(const Context& x, const BlitParams*, Block& b, int i) {
    return (b.d[i] & 0x7fffu) == x.destKey ? static_cast<std::uint32_t>(x.level) : 32u;
  }
};

// The rule ops read maskXor as one 64-bit value: lanes 0 and 1 from the first word, 2 and 3 from
// the second.
inline std::uint32_t LaneXor(const BlitParams* p, int i) { return (p->maskXor[i >> 1] >> (16 * (i & 1))) & 0xffffu; }

struct RuleSoftWeightOf {
  static std::uint32_t Of(const Context& x, const BlitParams* p, Block& b, int i) {
    return static_cast<std::uint32_t>(RuleSoftWeight(b.m[i], LaneXor(p, i), x.level));
  }
};
struct RuleHardWeightOf {
  static std::uint32_t Of(const Context& x, const BlitParams* p, Block& b, int i) {
    return static_cast<std::uint32_t>(RuleHardWeight(b.m[i], LaneXor(p, i), x.level));
  }
};

template <>
struct BlockMath<AlphaOp> : BlendMath<AlphaWeight> {};
template <>
struct BlockMath<AlphaFlaggedOp> : BlendMath<AlphaFlaggedWeight> {};
template <>
struct BlockMath<AlphaOrCopyOnEmptyOp> : BlendMath<CopyOnEmptyWeight> {};
template <>
struct BlockMath<AlphaOnKeyOp> : BlendMath<OnKeyWeight> {};
template <>
struct BlockMath<RuleSoftOp> : BlendMath<RuleSoftWeightOf> {};
template <>
struct BlockMath<RuleHardOp> : BlendMath<RuleHardWeightOf> {};

template <class Op, int Row, Skip S>
void BlockRows(const Context& x, const BlitParams* p, const Rows& r, int width, int height) {
  bool wholeRowsByTable = BlockMath<Op>::Whole(x);
  int blocks = wholeRowsByTable ? 0 : width / kLanes;
  for (int y = 0; y < height; ++y) {
    std::uint16_t* dst = r.Dst(y);
    const std::uint16_t* src = r.Src(y);
    const std::uint16_t* mask = r.Mask(y);
    for (int k = 0; k < blocks; ++k) {
      Block b;
      std::memcpy(b.s, src + k * kLanes, sizeof b.s);
      std::memcpy(b.d, dst + k * kLanes, sizeof b.d);
      if (mask) std::memcpy(b.m, mask + k * kLanes, sizeof b.m);
      else std::memset(b.m, 0, sizeof b.m);
      BlockMath<Op>::Compute(x, p, b);
      std::uint16_t out[kLanes];
      for (int i = 0; i < kLanes; ++i) {
        bool selected = b.drawn[i] && !Skipped<S>(b.s[i], x.key);
        out[i] = selected ? WithRow<Row>(b.c[i], b.s[i], b.d[i]) : b.d[i];
      }
      std::memcpy(dst + k * kLanes, out, sizeof out);
    }
    for (int i = blocks * kLanes; i < width; ++i) DrawPixel<Op, Row, S>(x, dst + i, src[i], mask ? mask[i] : 0);
  }
}

template <class Op, int Row>
void Blocks(void* dst, const void* src, const void* mask, int width, const BlitParams* params, std::ptrdiff_t dstPitch,
            std::ptrdiff_t srcPitch, std::ptrdiff_t maskPitch, int height) {
  Context x = MakeContext(params);
  Rows r{static_cast<std::byte*>(dst), static_cast<const std::byte*>(src), static_cast<const std::byte*>(mask),
         dstPitch, srcPitch, maskPitch};
  WithSkip(Op::SkipFor(params->flags), [&](auto skip) { BlockRows<Op, Row, skip()>(x, params, r, width, height); });
}

}  // namespace
}  // namespace blit16

constinit const BlitTable Blit16MmxTable = {BLIT16_ROW(blit16::Blocks, 0), BLIT16_ROW(blit16::Blocks, 1),
                                            BLIT16_ROW(blit16::Blocks, 2), BLIT16_ROW(blit16::Blocks, 3)};
