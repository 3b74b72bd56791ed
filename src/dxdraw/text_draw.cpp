/*
 * Draws characters at a cursor's pen, repeating each glyph at small offsets to build bold, outline
 * and shadow. DrawString splits the text into codes and hands each to PutChar, which chooses
 * between plain drawing-context output and a 32-bit blend. PutCharWith then wraps, scrolls, draws
 * and advances the pen, in that order. A blend takes its coverage from the cursor's text font or,
 * without one, from the grey glyphs of the context's font. The cursor carries the pen from one
 * character to the next.
 */
#include "dxdraw/text_draw.h"

#include <algorithm>
#include <cstring>

#include "dxdraw/image_dc.h"
#include "dxdraw/surface.h"
#include "dxdraw/text_blend.h"
#include "dxdraw/text_dc.h"
#include "dxdraw/text_font.h"
#include "platform/text.h"

namespace DxDraw {
namespace {

bool IsDoubleByte(std::uint32_t code) { return code > 0xFF; }

// Punctuation that sits at the left of its cell, where the rest is centred.
bool KeepsLeft(std::uint32_t code) { return code == 0x8141 || code == 0x8142 || code == 0x814A || code == 0x814B; }

// A grey glyph of the DC's font, centred in its cell at (x, y), blended into a 32-bit surface.
void BlendGreyGlyph(DxSurface32* surface, ImageDC& dc, int x, int y, std::uint32_t code, std::uint32_t colour) {
  if (!dc.font) return;
  const platform::GreyGlyph& glyph = dc.font->Grey(code);
  std::size_t size = glyph.bits.size();
  if (size > DxSurface32::kGlyphBufferSize || glyph.height <= 0) return;
  std::uint8_t* buffer = surface->GlyphBuffer();
  std::memset(buffer, 0, DxSurface32::kGlyphBufferSize);
  std::memcpy(buffer, glyph.bits.data(), size);
  // The row length comes from the data size, cut to a multiple of 4; rows × stride never exceeds
  // size, so the loops read only copied bytes.
  int stride = static_cast<int>(size / glyph.height) & ~3;
  int rows = stride > 0 ? static_cast<int>(size) / stride : 0;
  if (rows == 0 || glyph.width > stride) return;

  int cellWidth = IsDoubleByte(code) ? dc.font->Height() : dc.font->Height() / 2;
  // A 10-pixel glyph in a 16-pixel cell starts 3 pixels in; a glyph wider than its cell gets a
  // negative dx and sticks out on both sides.
  int dx = KeepsLeft(code) ? 0 : (cellWidth - glyph.width) >> 1;
  int dy = dc.font->Ascent() - glyph.originY;
  for (int gy = 0; gy < rows; ++gy) {
    int sy = y + dy + gy;
    if (sy < 0 || sy >= surface->AbsHeight()) continue;
    for (int gx = 0; gx < glyph.width; ++gx) {
      int g = buffer[gy * stride + gx];
      int sx = x + dx + gx;
      if (g == 0 || sx < 0 || sx >= surface->Width()) continue;
      // Grey 1 gives a weight of 32 and grey 57 or more the full 255; grey 0 was skipped above, as
      // the 28 would tint empty pixels.
      BlendTextPixel(surface->PixelAddress(sx, sy), std::min(255, g * 4 + 28), colour, false);
    }
  }
  RECT box{x + dx, y + dy, x + dx + glyph.width, y + dy + glyph.height};
  surface->AddUpdateRect(&box);
}

// Most outputs of one character: shadow, outline and body, each with its bold copies.
constexpr int kMaxStrokes = 32;

// The 4× glyph blends of one character through the cursor's text font, all its strokes at once.
void BlendStrokes(DxSurface32* surface, TextCursor* cursor, std::uint32_t code, const CharStroke* strokes, int count) {
  RECT changed[kMaxStrokes];
  TextDrawState once;
  TextDrawState* state = cursor->drawState;
  // Without an open state, one is opened and closed for this character alone. An open one must
  // have been begun on this same surface: the blend goes to the state's target, the update
  // rectangles to surface.
  if (!state) cursor->textFont->BeginDraw(state = &once, surface, 1);
  cursor->textFont->DrawStrokes(state, code, strokes, count, changed);
  if (state == &once) cursor->textFont->EndDraw(&once);
  for (int i = 0; i < count; ++i) surface->AddUpdateRect(&changed[i]);
}

// No hook counts as answer 0: the character is drawn and the engine scrolls.
int Hook(TextCursor* cursor, DxSurface* surface, int event, std::uint32_t code) {
  return cursor->hook ? cursor->hook(cursor, surface, event, code) : 0;
}

int PutCharWith(DxSurface* surface, TextCursor* cursor, std::uint32_t code, DxSurface32* blendTarget) {
  ImageDC* dc = surface->GetDC();
  if (!dc) return 0;
  // Gives the context back on every return below, including a character the hook skips.
  struct ReleaseOnExit {
    DxSurface* surface;
    ~ReleaseOnExit() { surface->ReleaseDC(); }
  } release{surface};

  if (Hook(cursor, surface, TEXT_EVENT_BEFORE, code) == 1) return 1;

  RECT& box = cursor->box;
  int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
  // In a box 100 wide with size 16 and the pen at 88, a double-byte character would end at 104 and
  // wraps, while a single-byte one ends at 96 and stays. A line feed has no width and never wraps.
  bool wraps = IsDoubleByte(code) ? cursor->x + cursor->size > boxWidth
                                  : code != 10 && cursor->x + cursor->size / 2 > boxWidth;
  if (wraps) {
    cursor->y += cursor->pitch;
    cursor->x = 0;
    Hook(cursor, surface, TEXT_EVENT_WRAPPED, code);
  }

  // Checked before drawing, so a line feed on the last line scrolls only when the next character
  // comes.
  if (cursor->y >= boxHeight) {
    if (Hook(cursor, surface, TEXT_EVENT_SCROLL, 0) == 0) ScrollDC(*dc, box, -cursor->pitch);
    // The pen goes up one line and the bottom band is cleared whoever scrolled, so a hook that
    // scrolls itself must not do either.
    cursor->y -= cursor->pitch;
    // The cleared band stays inside the box even when the pitch exceeds its height.
    RECT band{box.left, std::max(box.top, box.bottom - cursor->pitch), box.right, box.bottom};
    surface->Fill(&band, 0, 0);
    surface->AddUpdateRect(&box);
  }

  if (code == 10) {
    cursor->y += cursor->pitch;
    cursor->x = 0;
    Hook(cursor, surface, TEXT_EVENT_NEWLINE, 10);
    return 1;
  }

  // The previous font is put back after the output; no return may come in between.
  platform::Font* before = dc->SelectFont(cursor->ownFont ? cursor->ownFont : cursor->defaultFont);
  dc->backgroundMode = TRANSPARENT;
  // Through a text font the strokes are gathered and blended together at the end.
  CharStroke strokes[kMaxStrokes];
  int strokeCount = 0;
  auto output = [&](int x, int y, std::uint32_t colour) {
    if (blendTarget && cursor->textFont) {
      strokes[strokeCount++] = {x, y, colour};
    } else if (blendTarget) {
      BlendGreyGlyph(blendTarget, *dc, x, y, code, colour);
    } else {
      dc->textColour = colour;
      CharOutDC(*dc, x, y, code);
    }
  };
  // The eight neighbours without the centre.
  auto aroundOf = [&](int x, int y, std::uint32_t colour) {
    for (int ny = -1; ny <= 1; ++ny)
      for (int nx = -1; nx <= 1; ++nx)
        if (nx != 0 || ny != 0) output(x + nx, y + ny, colour);
  };

  std::uint32_t style = cursor->style;
  bool bold = style & TEXT_BOLD, outlined = style & (TEXT_OUTLINE | TEXT_HOLLOW);
  int px = box.left + cursor->x, py = box.top + cursor->y;
  // Later outputs cover earlier ones, so the order is shadow, outline, body.
  if (style & TEXT_SHADOW) {
    output(px + 1, py + 1, cursor->shadowColour);
    if (outlined) {
      aroundOf(px + 1, py + 1, cursor->shadowColour);
      // The ring spans px to px + 2; its bold copy one pixel to the right would add only the
      // column px + 3.
      if (bold)
        for (int dy = 0; dy <= 2; ++dy) output(px + 3, py + dy, cursor->shadowColour);
    } else if (bold) {
      output(px + 2, py + 1, cursor->shadowColour);
    }
  }
  if (outlined) {
    aroundOf(px, py, cursor->outlineColour);
    // Likewise, the ring ends at px + 1 and the bold copy adds only the column px + 2.
    if (bold)
      for (int dy = -1; dy <= 1; ++dy) output(px + 2, py + dy, cursor->outlineColour);
  }
  if (!(style & TEXT_HOLLOW)) {
    output(px, py, cursor->textColour);
    if (bold) output(px + 1, py, cursor->textColour);
  }
  if (strokeCount > 0) BlendStrokes(blendTarget, cursor, code, strokes, strokeCount);
  dc->SelectFont(before);
  cursor->x += IsDoubleByte(code) ? cursor->size : cursor->size / 2;

  // The changed cell is a whole size wide even for single-byte characters.
  int w = cursor->size + (bold ? 1 : 0) + (style & TEXT_SHADOW ? 1 : 0);
  int h = cursor->pitch + (style & TEXT_SHADOW ? 1 : 0);
  // The outline reaches one pixel beyond the cell on each side, so the rectangle grows by one all
  // round.
  RECT changed = outlined ? RECT{px - 1, py - 1, px + w + 1, py + h + 1} : RECT{px, py, px + w, py + h};
  surface->AddUpdateRect(&changed);

  Hook(cursor, surface, TEXT_EVENT_DRAWN, code);
  return 1;
}

}  // namespace

int PutChar(DxSurface* surface, TextCursor* cursor, std::uint32_t code) {
  DxSurface32* blendTarget = nullptr;
  // The cast gives null on a surface of another depth, which then gets plain output despite the
  // style bit.
  if (cursor->style & TEXT_ANTIALIAS) blendTarget = dynamic_cast<DxSurface32*>(surface);
  return PutCharWith(surface, cursor, code, blendTarget);
}

int DrawString(DxSurface* surface, TextCursor* cursor, const char* text) {
  for (const char* p = text; *p;) {
    auto lead = static_cast<unsigned char>(*p);
    std::uint32_t code = lead;
    if (platform::IsLeadByte(lead)) {
      // A lead byte without its trail ends the text: the NUL is never taken as a trail byte.
      if (p[1] == '\0') break;
      // Bytes 0x82 and 0xA0 make code 0x82A0.
      code = lead << 8 | static_cast<unsigned char>(p[1]);
      p += 2;
    } else {
      ++p;
    }
    PutChar(surface, cursor, code);
    if (cursor->hookParameter != 0 && cursor->hook) cursor->hook(cursor, surface, TEXT_EVENT_STRING, 0);
  }
  return 1;
}

}  // namespace DxDraw
