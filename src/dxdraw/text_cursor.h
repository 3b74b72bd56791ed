// The pen that text is drawn with: box, position, colours, style, fonts and the hook that lets a
// text view pace or filter the characters.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

namespace platform {
class Font;
}

namespace DxDraw {
class DxSurface;
}

class TextFont;
struct TextDrawState;

enum : std::uint32_t {
  TEXT_BOLD = 0x1,
  TEXT_SHADOW = 0x2,
  TEXT_OUTLINE = 0x4,
  TEXT_HOLLOW = 0x8,  // the outline without the body
  TEXT_ANTIALIAS = 0x8000,
};

// Events the hook gets, with the code of the character (0 where noted).
enum TextHookEvent : int {
  TEXT_EVENT_BEFORE = 0,   // before a character is handled; 1 skips it
  TEXT_EVENT_DRAWN = 1,    // after a character was drawn
  TEXT_EVENT_WRAPPED = 2,  // after the pen wrapped to a new line
  TEXT_EVENT_NEWLINE = 3,  // after a line feed (code 10)
  TEXT_EVENT_SCROLL = 4,   // the pen is below the box (code 0); 0: the engine scrolls, other: the hook did
  TEXT_EVENT_STRING = 5,   // after each character of DrawString while the hook parameter is set (code 0)
};

struct TextCursor;
using TextHook = int (*)(TextCursor* cursor, DxDraw::DxSurface* surface, int event, std::uint32_t code);

struct TextCursor {
  // Every field 0, except text colour 0xFFFFFF, size 16 and pitch 16.
  void Init();

  platform::Font* defaultFont;  // used when ownFont is null
  platform::Font* ownFont;
  RECT box;         // the text area inside the surface
  std::int32_t x;   // pen, relative to the box's top-left
  std::int32_t y;
  std::uint32_t textColour;  // COLORREF 0x00BBGGRR
  std::uint32_t shadowColour;
  std::uint32_t outlineColour;
  std::uint32_t style;  // TEXT_ bits
  std::int32_t size;    // cell: a double-byte character advances by size, a single-byte one by size / 2
  std::int32_t pitch;   // line pitch
  std::uintptr_t hookArgument;   // for the hook's own use
  std::uintptr_t hookParameter;  // non-zero: DrawString also calls the hook after each character
  TextHook hook;
  TextFont* textFont;         // glyph source of the 4× path, or null
  TextDrawState* drawState;   // an open TextFont::BeginDraw state the 4× path uses, or null
};
