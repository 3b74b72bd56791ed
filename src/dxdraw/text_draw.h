// Shift-JIS text drawn one character at a time at a cursor's pen: wrapping at the box's right
// edge, scrolling at its bottom, bold, shadow and outline, and the hook around every character.
#pragma once

#include <cstdint>

#include "dxdraw/text_cursor.h"

namespace DxDraw {

class DxSurface;

// One character (a byte, or (lead << 8) | trail) through the surface's drawing context. On a
// 32-bit surface with TEXT_ANTIALIAS every output is a glyph blend instead: the 4× glyphs of
// the cursor's text font, else the font's grey glyph bitmaps. 0 only when the surface has no
// drawing context, else 1.
int PutChar(DxSurface* surface, TextCursor* cursor, std::uint32_t code);

// PutChar for each character of a NUL-terminated text (a lead byte takes the next byte; a lead
// byte right before the NUL ends the text), with hook event 5 after each while the hook
// parameter is set. Returns 1.
int DrawString(DxSurface* surface, TextCursor* cursor, const char* text);

}  // namespace DxDraw
