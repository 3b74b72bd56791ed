/*
 * Fills Blit32MmxTable with thin forwarding routines, one for each supported op and row mode, and
 * leaves the choice of instruction set to the moment of the call. The table is a compile-time
 * constant and so cannot depend on the processor; Blit32Mmx asks HasAvx2 instead, which queries
 * the processor once and keeps the answer.
 */
#include "pixel/blit32_paired.h"

bool HasAvx2() {
  static const bool avx2 = [] {
    // Needed before the query when the first call comes from code that runs ahead of constructors.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return avx2;
}

namespace {

template <int Op, int Row>
void Blit32Mmx(void* dst, const void* src, const void* mask, int width, const BlitParams* params,
               std::ptrdiff_t dstPitch, std::ptrdiff_t srcPitch, std::ptrdiff_t maskPitch, int height) {
  const BlitTable& table = HasAvx2() ? Blit32PairedAvx2Table : Blit32PairedSse2Table;
  table[Row][Op](dst, src, mask, width, params, dstPitch, srcPitch, maskPitch, height);
}

// The families, one routine per row mode, each drawing the even part of the width in pairs.
template <int Row> constexpr BlitRoutine Blit32Mmx_Copy = &Blit32Mmx<kOpCopy, Row>;
template <int Row> constexpr BlitRoutine Blit32Mmx_Brightness = &Blit32Mmx<kOpBrightness, Row>;
template <int Row> constexpr BlitRoutine Blit32Mmx_BlendLevel = &Blit32Mmx<kOpBlendLevel, Row>;
template <int Row> constexpr BlitRoutine Blit32Mmx_Add = &Blit32Mmx<kOpAdd, Row>;
template <int Row> constexpr BlitRoutine Blit32Mmx_Sub = &Blit32Mmx<kOpSub, Row>;
template <int Row> constexpr BlitRoutine Blit32Mmx_RuleSoft = &Blit32Mmx<kOpRuleSoft, Row>;
template <int Row> constexpr BlitRoutine Blit32Mmx_Xor = &Blit32Mmx<kOpXor, Row>;
constexpr BlitRoutine Blit32Mmx_BlendByDestOpacity = &Blit32Mmx<kOpBlendByDest, 3>;  // every row mode

}  // namespace

// An entry's position is its op number, so the four nulls hold ops 6 to 9 empty and keep Xor at
// 10.
#define ROW(n)                                                                                            \
  {Blit32Mmx_Copy<n>, Blit32Mmx_Brightness<n>, Blit32Mmx_BlendLevel<n>, Blit32Mmx_Add<n>, Blit32Mmx_Sub<n>,    \
   Blit32Mmx_RuleSoft<n>, nullptr, nullptr, nullptr, nullptr, Blit32Mmx_Xor<n>, Blit32Mmx_BlendByDestOpacity}
constinit const BlitTable Blit32MmxTable = {ROW(0), ROW(1), ROW(2), ROW(3)};
#undef ROW
