/*
 * Blits, fills and transparency changes for 32-bit surfaces, with the clipping and row order taken
 * from the base class.
 */
#include "dxdraw/surface.h"

#include "pixel/fill32.h"

namespace DxDraw {

DxSurface32::DxSurface32() : DxSurface(32), glyphBuffer_(std::make_unique<std::uint8_t[]>(kGlyphBufferSize)) {}

bool DxSurface32::Blt(int x, int y, DxSurface* source, const RECT* sourceRect, const RECT* clipRect,
                      const BlitParams* params) {
  return BltWith(Blit32Rect, x, y, source, sourceRect, clipRect, params);
}

void DxSurface32::Fill(const RECT* rect, std::uint32_t colour, int alpha) {
  RECT area;
  if (!FillArea(rect, area)) return;
  // The top byte is transparency, the reverse of alpha: alpha 255 stores 0, alpha 55 stores 200
  // (0xC8).
  std::uint32_t value = static_cast<std::uint32_t>(255 - alpha) << 24 | (colour & 0xFFFFFF);
  RowWalk rows = MemoryOrderRows(area);
  FillPixels32(rows.first, area.right - area.left, rows.pitch, value, area.bottom - area.top);
  AddUpdateRect(rect ? &area : nullptr);
}

// OR can only add transparency bits, so alpha 255 changes no pixel and an opaque pixel at alpha 55
// gets 200.
void DxSurface32::SetTransparency(const RECT* rect, int alpha) {
  RECT area;
  if (!FillArea(rect, area)) return;
  RowWalk rows = MemoryOrderRows(area);
  OrTransparencyRect32(rows.first, area.right - area.left, rows.pitch, area.bottom - area.top,
                       static_cast<std::uint8_t>(255 - alpha));
  AddUpdateRect(rect ? &area : nullptr);
}

}  // namespace DxDraw
