// The plain 32-bit routines: every product is a lookup in Mul255Table or Mul256Table, and the
// transparency mode, the level's side of 256 and whether the AND mask clears any colour bit are
// settled once per call, each case with its own loop.
#include "pixel/blit.h"
#include "pixel/copy_rows.h"
#include "pixel/tables32.h"

#include <cstring>

namespace {

int M255(int a, int c) { return Mul255Table[a][c]; }
int M256(int level, int c) { return Mul256Table[level][c]; }

// The level ramp: darker toward black below 256, toward white above it.
template <bool High>
int Ramp(int level, int c) {
  if constexpr (High) return M256(512 - level, c) + M256(level - 256, 255);
  else return M256(level, c);
}

// One colour byte of the op's result: s the masked source byte, d the destination byte, t and dt
// the source's and the destination's transparency, r the rule value (op 5).
template <int Op, bool Blend, bool High>
int Colour(int s, int d, int t, int dt, int level, int r) {
  auto tblend = [&](int x) { return M255(255 - t, x) + M255(t, d); };
  auto mix = [&](int a) { return M255(a, s) + M255(255 - a, d); };
  auto scaled = [&] { return Blend ? M255(255 - t, M256(level, s)) : M256(level, s); };
  if constexpr (Op == kOpCopy) {
    return Blend ? tblend(s) : s;
  } else if constexpr (Op == kOpBrightness || (Op == kOpBlendLevel && High)) {
    return Blend ? tblend(Ramp<High>(level, s)) : Ramp<High>(level, s);
  } else if constexpr (Op == kOpBlendLevel) {
    return Blend ? mix(M256(level, 255 - t)) : M256(level, s) + M256(256 - level, d);
  } else if constexpr (Op == kOpAdd) {
    int v = d + scaled();
    return v > 255 ? 255 : v;
  } else if constexpr (Op == kOpSub) {
    int v = d - scaled();
    return v < 0 ? 0 : v;
  } else if constexpr (Op == kOpXor) {
    return d ^ scaled();
  } else if constexpr (Op == kOpBlendByDest) {
    return mix(Blend ? M256(level, M255(255 - dt, 255 - t)) : M256(level, 255 - dt));
  } else {
    static_assert(Op == kOpRuleSoft);
    int ramp = RuleRampTable[r + level];
    return mix(Blend ? M255(ramp, 255 - t) : ramp);
  }
}

// The transparency byte written by each row mode, from the source's and the destination's.
template <int Row>
int RowTransparency(int t, int dt) {
  if constexpr (Row == 0) return t;
  else if constexpr (Row == 1) return TransAddTable[dt][t];
  else if constexpr (Row == 2) return TransSubTable[dt][t];
  else return dt;
}

// One pixel by the formulas; r the rule value (op 5). Masked: the AND mask clears some colour bit.
template <int Op, int Row, bool Blend, bool High, bool Masked>
void DrawPixel(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t keep[3], int level, int r) {
  int t = s[3], dt = d[3];
  for (int c = 0; c < 3; ++c) d[c] = std::uint8_t(Colour<Op, Blend, High>(Masked ? s[c] & keep[c] : s[c], d[c], t, dt, level, r));
  d[3] = std::uint8_t(Op == kOpBlendByDest ? dt : RowTransparency<Row>(t, dt));
}

// One call's rows and settings.
struct Rows {
  std::byte* dst;
  const std::byte* src;
  const std::byte* mask;
  int width, height, level;
  std::uint8_t keep[3];
  std::ptrdiff_t dstPitch, srcPitch, maskPitch;
};

// `rows` is a copy, so that the compiler need not read the settings again after each byte store.
template <int Op, int Row, bool Blend, bool High, bool Masked>
void DrawRows(const Rows rows) {
  constexpr std::uint64_t kTs = 0xff000000ff000000;  // the T bytes of two pixels
  const int width = rows.width, level = rows.level;
  const std::uint8_t* keep = rows.keep;
  for (int y = 0; y < rows.height; ++y) {
    auto* d = reinterpret_cast<std::uint8_t*>(rows.dst + y * rows.dstPitch);
    auto* s = reinterpret_cast<const std::uint8_t*>(rows.src + y * rows.srcPitch);
    auto* m = Op == kOpRuleSoft ? reinterpret_cast<const std::uint8_t*>(rows.mask + y * rows.maskPitch) : nullptr;
    auto rule = [m](int x) { return Op == kOpRuleSoft ? m[4 * x] : 0; };
    int x = 0;
    if constexpr (Blend) {
      // Groups of four: an invisible group leaves the destination's colour in every op (row 0 still
      // writes T = 255); an opaque one in op 0 is the masked source's colour. The test is paid once
      // per group, and a mixed group (nearly all of them on random transparency) runs the formulas
      // with no further test.
      for (; x + 4 <= width; x += 4, d += 16, s += 16) {
        std::uint64_t lo, hi;
        std::memcpy(&lo, s, 8);
        std::memcpy(&hi, s + 8, 8);
        if ((lo & hi & kTs) == kTs) {
          if constexpr (Row == 0 && Op != kOpBlendByDest) d[3] = d[7] = d[11] = d[15] = 255;
          continue;
        }
        if (Op == kOpCopy && ((lo | hi) & kTs) == 0) {
          for (int i = 0; i < 16; i += 4) {
            for (int c = 0; c < 3; ++c) d[i + c] = Masked ? s[i + c] & keep[c] : s[i + c];
            d[i + 3] = std::uint8_t(RowTransparency<Row>(0, d[i + 3]));
          }
          continue;
        }
        for (int i = 0; i < 4; ++i)
          DrawPixel<Op, Row, Blend, High, Masked>(d + 4 * i, s + 4 * i, keep, level, rule(x + i));
      }
    }
    for (; x < width; ++x, d += 4, s += 4)
      DrawPixel<Op, Row, Blend, High, Masked>(d, s, keep, level, rule(x));
  }
}

// Each case has its own loop: the level's side of 256 (in the ops with a ramp) and whether the
// AND mask clears any colour bit are settled here, source transparency by the caller.
template <int Op, int Row, bool Blend>
void Draw(const Rows& rows, bool high, bool masked) {
  constexpr bool kRamp = Op == kOpBrightness || Op == kOpBlendLevel;
  if (kRamp && high) {
    if (masked) DrawRows<Op, Row, Blend, kRamp, true>(rows);
    else DrawRows<Op, Row, Blend, kRamp, false>(rows);
  } else {
    if (masked) DrawRows<Op, Row, Blend, false, true>(rows);
    else DrawRows<Op, Row, Blend, false, false>(rows);
  }
}

template <int Op, int Row>
void Blit32Plain(void* dst, const void* src, const void* mask, int width, const BlitParams* params,
                 std::ptrdiff_t dstPitch, std::ptrdiff_t srcPitch, std::ptrdiff_t maskPitch, int height) {
  auto* d = static_cast<std::byte*>(dst);
  auto* s = static_cast<const std::byte*>(src);
  // The mode bits are tested one by one, so a mode byte with other bits set draws as the MMX form does.
  bool blend = (params->flags & kBlitSourceTransparency) != 0;
  bool usesAndMask = Op == kOpRuleSoft || (params->flags & kBlitKeyOrAndMask) != 0;
  std::uint32_t andMask = usesAndMask ? params->andMask : 0xffffffffu;
  int level = static_cast<std::int16_t>(params->level);
  bool high = (Op == kOpBrightness || Op == kOpBlendLevel) && level > 256;
  bool keepsAll = (andMask & 0xffffff) == 0xffffff;
  if (Op == kOpCopy && Row == 0 && !blend && keepsAll) return CopyPixelRows(d, s, width, dstPitch, srcPitch, height);
  Rows rows{d, s, static_cast<const std::byte*>(mask), width, height, level,
            {std::uint8_t(andMask), std::uint8_t(andMask >> 8), std::uint8_t(andMask >> 16)}, dstPitch, srcPitch, maskPitch};
  if (blend) Draw<Op, Row, true>(rows, high, !keepsAll);
  else Draw<Op, Row, false>(rows, high, !keepsAll);
}

// The families, one routine per row mode; the four of a family differ only in the T byte written.
template <int Row> constexpr BlitRoutine Blit32_Copy = &Blit32Plain<kOpCopy, Row>;
template <int Row> constexpr BlitRoutine Blit32_Brightness = &Blit32Plain<kOpBrightness, Row>;
template <int Row> constexpr BlitRoutine Blit32_BlendLevel = &Blit32Plain<kOpBlendLevel, Row>;
template <int Row> constexpr BlitRoutine Blit32_Add = &Blit32Plain<kOpAdd, Row>;
template <int Row> constexpr BlitRoutine Blit32_Sub = &Blit32Plain<kOpSub, Row>;
template <int Row> constexpr BlitRoutine Blit32_RuleSoft = &Blit32Plain<kOpRuleSoft, Row>;
template <int Row> constexpr BlitRoutine Blit32_Xor = &Blit32Plain<kOpXor, Row>;
constexpr BlitRoutine Blit32_BlendByDestOpacity = &Blit32Plain<kOpBlendByDest, 3>;  // every row mode

}  // namespace

#define ROW(n)                                                                                       \
  {Blit32_Copy<n>, Blit32_Brightness<n>, Blit32_BlendLevel<n>, Blit32_Add<n>, Blit32_Sub<n>, Blit32_RuleSoft<n>, \
   nullptr, nullptr, nullptr, nullptr, Blit32_Xor<n>, Blit32_BlendByDestOpacity}
constinit const BlitTable Blit32Table = {ROW(0), ROW(1), ROW(2), ROW(3)};
#undef ROW
