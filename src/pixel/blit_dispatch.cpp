/*
 * Turns a clipped rectangle into one routine call, or two for a 32-bit blit of odd width. Both
 * entry points first prepare their own copy of the parameters, because the shortcuts, the table
 * lookup and the routines all rely on its clamped level and adjusted flags. The mask and the table
 * entry are checked before any pixel is written, so a failed blit leaves the destination
 * unchanged.
 */
#include "pixel/blit_dispatch.h"

#include <algorithm>

namespace {

// The highest level each op's tables take; -1 for ops that read no level.
constexpr int kMaxLevel16[16] = {-1, 64, 32, 64, 32, 64, 32, 64, 32, 32, -1, 32, 32, -1, -1, -1};
// The plain ramp indexes Mul256Table with 512 - level and level - 256, so 512 is the last usable
// level: it gives 0 and 256, while 513 would give -1.
constexpr int kMaxLevel32[16] = {-1, 512, 512, 256, 256, 512, -1, -1, -1, -1, 256, 256, -1, -1, -1, -1};

// Routines read the level as its signed low 16 bits; clamp that once so no level reads past a table.
void ClampLevel(BlitParams& p, const int (&maxLevel)[16]) {
  int max = maxLevel[p.flags & kBlitOpMask];
  if (max < 0) return;
  // The cast comes before the clamp, so 40000 becomes -25536 and then 0, not max.
  p.level = std::clamp<int>(static_cast<std::int16_t>(p.level), 0, max);
}

bool IsRuleOp(std::uint32_t flags) {
  std::uint32_t op = flags & kBlitOpMask;
  return op == kOpRuleSoft || op == kOpRuleHard;
}

// The rule mask must be a picture of the destination's depth that covers the source rectangle.
bool MaskCovers(const PixelPlane* mask, int bitCount, int x, int y, int width, int height) {
  // Subtracting x, already known not to be negative, avoids the overflow x + width could have. At
  // x = 90 in a mask 100 wide, width 10 passes and 11 fails.
  return mask != nullptr && mask->top != nullptr && mask->bitCount == bitCount && x >= 0 && y >= 0 &&
         width <= mask->width - x && height <= mask->height - y;
}

}  // namespace

BlitParams PrepareBlitParams16(const BlitParams* params) {
  BlitParams p = params ? *params : BlitParams{};
  p.andMask |= 0x8000;
  std::uint32_t invert = (p.flags & kBlitInvertRule) ? 0xffffffffu : 0;
  p.maskXor[0] = p.maskXor[1] = invert;
  p.flags &= ~kBlitInvertRule;
  ClampLevel(p, kMaxLevel16);
  return p;
}

BlitParams PrepareBlitParams32(const BlitParams* params) {
  BlitParams p = params ? *params : BlitParams{};
  p.flags &= ~kBlitInvertRule;
  // The paired kernels take transparency from the masked source, so a cleared fourth byte would
  // make every source pixel opaque.
  p.andMask = (p.flags & kBlitKeyOrAndMask) ? (p.andMask | 0xff000000u) : 0xffffffffu;
  ClampLevel(p, kMaxLevel32);
  return p;
}

BlitResult Blit16Rect(const PixelPlane& dst, int dstX, int dstY, const PixelPlane& src, int srcX, int srcY,
                      int width, int height, const PixelPlane* mask, const BlitParams* params) {
  BlitParams p = PrepareBlitParams16(params);
  if (width < 1 || height < 1) return BlitResult::NothingDrawn;
  const void* maskFirst = nullptr;
  std::ptrdiff_t maskPitch = 0;
  if (IsRuleOp(p.flags)) {
    if (!MaskCovers(mask, 16, srcX, srcY, width, height)) return BlitResult::Failed;
    maskFirst = PixelAddress(*mask, srcX, srcY);
    maskPitch = mask->pitch;
  }
  bool mmx = g_UseMmx == 1;
  BlitRoutine routine = TableEntry(mmx ? Blit16MmxTable : Blit16Table, p.flags);
  if (routine == nullptr) return BlitResult::Failed;
  routine(PixelAddress(dst, dstX, dstY), PixelAddress(src, srcX, srcY), maskFirst, width, &p, dst.pitch, src.pitch,
          maskPitch, height);
  // MMX registers share the x87 stack, so this must precede later floating-point code.
  if (mmx) EndMmxState();
  return BlitResult::Drawn;
}

BlitResult Blit32Rect(const PixelPlane& dst, int dstX, int dstY, const PixelPlane& src, int srcX, int srcY,
                      int width, int height, const PixelPlane* mask, const BlitParams* params) {
  BlitParams p = PrepareBlitParams32(params);
  if (width < 1 || height < 1) return BlitResult::NothingDrawn;
  // Comparing op and row bits together limits this to row mode 0. Level 0 also keeps the
  // destination's transparency byte, which the routine would replace with the source's.
  if ((p.flags & kBlitIndexMask) == kOpBlendLevel && !(p.flags & kBlitNoShortcut)) {
    if (p.level == 0) return BlitResult::NothingDrawn;
    if (p.level == 256) p.flags &= ~kBlitIndexMask;
  }
  const std::byte* maskFirst = nullptr;
  std::ptrdiff_t maskPitch = 0;
  if (IsRuleOp(p.flags)) {
    if (!MaskCovers(mask, 32, srcX, srcY, width, height)) return BlitResult::Failed;
    maskFirst = static_cast<const std::byte*>(PixelAddress(*mask, srcX, srcY));
    maskPitch = mask->pitch;
  }
  auto* dstFirst = static_cast<std::byte*>(PixelAddress(dst, dstX, dstY));
  auto* srcFirst = static_cast<const std::byte*>(PixelAddress(src, srcX, srcY));
  BlitRoutine plain = TableEntry(Blit32Table, p.flags);
  BlitRoutine paired = g_UseMmx == 1 ? TableEntry(Blit32MmxTable, p.flags) : nullptr;
  if (paired == nullptr) {
    if (plain == nullptr) return BlitResult::Failed;
    plain(dstFirst, srcFirst, maskFirst, width, &p, dst.pitch, src.pitch, maskPitch, height);
    return BlitResult::Drawn;
  }
  int even = width & ~1;
  if (even > 0) paired(dstFirst, srcFirst, maskFirst, even, &p, dst.pitch, src.pitch, maskPitch, height);
  // Width 7 draws columns 0 to 5 in pairs, then column 6 here at byte offset 24.
  if ((width & 1) && plain != nullptr) {
    std::ptrdiff_t skip = std::ptrdiff_t{even} * 4;
    plain(dstFirst + skip, srcFirst + skip, maskFirst ? maskFirst + skip : nullptr, 1, &p, dst.pitch, src.pitch,
          maskPitch, height);
  }
  return BlitResult::Drawn;
}
