// The 16-bit family of views: a text view that types with a hook, a framed panel, a window of
// both and a menu with a selection bar.
#pragma once

#include <cstdint>

#include "dxdraw/sprite.h"
#include "dxdraw/text_cursor.h"

// Each 5-bit channel c becomes c << 3, its low 3 bits 7 when c is odd.
std::uint32_t Rgb555ToColorref(std::uint32_t rgb555);

class DxMessView : public DxDraw::DxSurfaceSprite16 {
 public:
  // Transparent, drawn with per-pixel transparency; shadowed text in the system font.
  DxMessView(int width, int height);

  // The whole view in the RGB555 colour, transparent.
  void Clear(std::uint32_t rgb555);
  void SetCursor(int x, int y);
  void Print(std::uint32_t rgb555, std::uintptr_t hookParameter, const char* text, TextHook hook,
             std::uintptr_t hookArgument);
  void PutChar(std::uint32_t code, std::uint32_t rgb555, std::uintptr_t hookParameter, TextHook hook,
               std::uintptr_t hookArgument);
  // Typed with WaitHook: the view's delay after each character.
  void PrintWait(std::uint32_t rgb555, const char* text);
  void PrintfWait(std::uint32_t rgb555, const char* format, ...);

  // BEL is skipped; after each character of a string the hook parameter's ms are waited, a held
  // Shift key or right button ending the wait.
  static int WaitHook(TextCursor* cursor, DxDraw::DxSurface* surface, int event, std::uint32_t code);

  TextCursor cursor;
  std::uint32_t delay = 0;
};

// A panel drawn with per-pixel transparency at level 20.
class DxFrameView : public DxDraw::DxSurfaceSprite16 {
 public:
  DxFrameView(int width, int height, std::uint32_t word);
};

class DxWindowView : public DxDraw::DxDrawGroup {
 public:
  // colour index 0 to 3 picks 0x0000, 0x6d80, 0x218a or 0x4631 for the opaque frame; the text view
  // is inset by the margins.
  static DxWindowView* Create(int width, int height, int colourIndex, int left, int right, int top, int bottom);

  // Pen at (x, y), hooks cleared, the text drawn at once.
  void Print(int x, int y, std::uint32_t rgb555, const char* text);

  DxFrameView* frame = nullptr;
  DxMessView* text = nullptr;
  std::uint32_t colour = 0;  // RGB555

 protected:
  DxWindowView(int width, int height, std::uint32_t rgb555, int left, int right, int top, int bottom);
};

class DxMenuView : public DxWindowView {
 public:
  static constexpr int kItemCount = 8;

  // Margins 8 on every side; a bar as wide as the window less 16 and 16 high below the text.
  DxMenuView(int width, int height, std::uint32_t word, int itemCount);

  // The bar to item i's left and top.
  void MoveBarToItem(int i);

  DxDraw::DxSurfaceSprite16* bar = nullptr;
  RECT items[kItemCount]{};
  int itemCount = 0;
};
