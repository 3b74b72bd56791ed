// The plain 16-bit routines and Blit16Table: every colour comes from the byte tables, and the
// transparency mode is settled once per call, each mode with its own loop.
#include "pixel/blit16_rules.h"

namespace blit16 {
namespace {

template <class Op, int Row, Skip S>
void PlainRows(const Context& x, const Rows& r, int width, int height) {
  for (int y = 0; y < height; ++y) {
    std::uint16_t* dst = r.Dst(y);
    const std::uint16_t* src = r.Src(y);
    const std::uint16_t* mask = r.Mask(y);
    for (int i = 0; i < width; ++i) DrawPixel<Op, Row, S>(x, dst + i, src[i], mask ? mask[i] : 0);
  }
}

template <class Op, int Row>
void Plain(void* dst, const void* src, const void* mask, int width, const BlitParams* params, std::ptrdiff_t dstPitch,
           std::ptrdiff_t srcPitch, std::ptrdiff_t maskPitch, int height) {
  Context x = MakeContext(params);
  Rows r{static_cast<std::byte*>(dst), static_cast<const std::byte*>(src), static_cast<const std::byte*>(mask),
         dstPitch, srcPitch, maskPitch};
  WithSkip(Op::SkipFor(params->flags), [&](auto skip) { PlainRows<Op, Row, skip()>(x, r, width, height); });
}

}  // namespace
}  // namespace blit16

constinit const BlitTable Blit16Table = {BLIT16_ROW(blit16::Plain, 0), BLIT16_ROW(blit16::Plain, 1),
                                         BLIT16_ROW(blit16::Plain, 2), BLIT16_ROW(blit16::Plain, 3)};
