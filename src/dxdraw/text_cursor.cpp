/*
 * Starts a cursor zeroed, without fonts or hook, with white 16-pixel text.
 */
#include "dxdraw/text_cursor.h"

void TextCursor::Init() {
  *this = TextCursor{};
  textColour = 0xFFFFFF;
  size = 16;
  pitch = 16;
}
