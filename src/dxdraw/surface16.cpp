/*
 * Blits, fills and transparency changes for 16-bit surfaces. Each fill gets its cut area from the
 * base class, runs the MMX or plain routine over it in memory order, then records the change.
 */
#include "dxdraw/surface.h"

#include "pixel/fill16.h"

namespace DxDraw {

DxSurface16::DxSurface16() : DxSurface(16) {}

bool DxSurface16::Blt(int x, int y, DxSurface* source, const RECT* sourceRect, const RECT* clipRect,
                      const BlitParams* params) {
  return BltWith(Blit16Rect, x, y, source, sourceRect, clipRect, params);
}

void DxSurface16::Fill(const RECT* rect, std::uint32_t colour, int opaque) {
  RECT area;
  if (!FillArea(rect, area)) return;
  // Colour 0x1F gives 0x001F when opaque and 0x801F when transparent; bits above 15 are dropped.
  std::uint32_t value = opaque ? (colour & 0x7FFF) : ((colour | 0x8000) & 0xFFFF);
  auto fill = g_UseMmx ? FillRect16Mmx : FillRect16;
  RowWalk rows = MemoryOrderRows(area);
  fill(rows.first, area.right - area.left, rows.pitch, value, area.bottom - area.top);
  // MMX shares its registers with the x87 unit, so floating-point code run later needs this state
  // ended.
  EndMmxState();
  AddUpdateRect(rect ? &area : nullptr);
}

void DxSurface16::SetTransparent(const RECT* rect, int a) {
  RECT area;
  if (!FillArea(rect, area)) return;
  auto change = a == 0 ? (g_UseMmx ? SetTransparentBit16Mmx : SetTransparentBit16)
                       : (g_UseMmx ? ClearTransparentBit16Mmx : ClearTransparentBit16);
  RowWalk rows = MemoryOrderRows(area);
  change(rows.first, area.right - area.left, rows.pitch, area.bottom - area.top);
  EndMmxState();
  AddUpdateRect(rect ? &area : nullptr);
}

}  // namespace DxDraw
