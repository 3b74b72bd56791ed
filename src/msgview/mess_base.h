// The interface the game layer types text through: a message view with a pen, colours, a font,
// a style and the per-character wait.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "msgview/draw_item.h"

struct ACT;

// Set to point at a flag whose non-zero value makes the views type without waiting (start-up
// points it at g_SkipFlag).
extern int g_SkipFlag;
extern int* g_SkipFlagPtr;

namespace TextScript {

// Called before the wait of each character; the game's callback may throw to abandon the text.
using MessCallback = void (*)(std::uintptr_t argument);

class DxMessBase {
 public:
  virtual ~DxMessBase() = default;

  // The whole view in the colour (0xRRGGBB), transparent.
  virtual void Clear(std::uint32_t colour) = 0;
  virtual void SetCursor(int x, int y) = 0;
  virtual void NewLine() = 0;
  virtual void GetCursor(POINT* out) = 0;
  // (font size, line pitch).
  virtual void GetFontMetrics(SIZE* out) = 0;
  // COLORREFs, set and returned without conversion.
  virtual std::uint32_t GetTextColor() = 0;
  virtual std::uint32_t GetOutlineColor() = 0;
  virtual std::uint32_t GetShadowColor() = 0;
  virtual void SetTextColor(std::uint32_t colorref) = 0;
  virtual void SetOutlineColor(std::uint32_t colorref) = 0;
  virtual void SetShadowColor(std::uint32_t colorref) = 0;
  // Characters of size pixels, lines every size + spacing; face null is "ＭＳ ゴシック".
  virtual void SetFont(int size, int spacing, const char* face) = 0;
  virtual std::uintptr_t GetHookParam() = 0;
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  // Types items (up to the end item) in colour (0xRRGGBB) with delay ms after each character;
  // waiting is turned on and the hooks cleared first.
  virtual void DrawItems(std::uint32_t word, std::uint32_t colour, std::uint32_t delay, const DrawItem* items,
                         MessCallback callback, std::uintptr_t argument) = 0;
  // TextToDrawItems of text, then DrawItems.
  virtual void Print(std::uint32_t word, std::uint32_t colour, std::uint32_t delay, const char* text,
                     MessCallback callback, std::uintptr_t argument);
  // Types items with the delay, colour and waiting as they stand.
  virtual void DrawItemList(std::uint32_t word, const DrawItem* items) = 0;
  // The wait cursor of the kind run to its end; its ending keys.
  virtual std::uint32_t WaitKey(int kind, int channel) = 0;
  // TEXT_ style bits of the pen.
  virtual void SetStyle(std::uint32_t style) = 0;
  virtual std::uint32_t GetStyle() = 0;
  // An ACT animating the wait cursor (channel: the sound channel watched, or -1).
  virtual ACT* StartWaitCursor(int kind, int channel) = 0;

  MessCallback callback = nullptr;
  std::uintptr_t callbackArgument = 0;
  std::uint32_t delay = 0;      // per-character delay in ms
  std::uint32_t wait = 0;       // 1: wait after characters
  std::uint32_t autoDelay = 0;  // automatic reading's value, read by the page wait and the wait cursor
};

}  // namespace TextScript
