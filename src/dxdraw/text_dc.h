// Text output and scrolling through an image's drawing context, as GDI's DC calls do them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dxdraw/image_dc.h"
#include "foundation/geometry.h"
#include "platform/font.h"

namespace DxDraw {

// The selected font's text with its cell's top-left at (x, y) in the text colour, over the
// background colour in OPAQUE mode. Nothing without a font.
inline void TextOutDC(ImageDC& dc, int x, int y, std::string_view text) {
  if (!dc.font) return;
  std::optional<std::uint32_t> background;
  if (dc.backgroundMode == OPAQUE) background = dc.backgroundColour;
  dc.font->TextOut(dc.Target(), x, y, text, dc.textColour, background);
}

// One character, a byte or (lead << 8) | trail, as TextOutDC's text.
inline void CharOutDC(ImageDC& dc, int x, int y, std::uint32_t code) {
  const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  TextOutDC(dc, x, y, code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1));
}

// Moves the box's pixels by dy rows within the box.
inline void ScrollDC(ImageDC& dc, const RECT& box, int dy) {
  platform::ScrollRows(dc.Target(), box.left, box.top, box.right, box.bottom, dy);
}

}  // namespace DxDraw
