// The message view the game types into: a transparent 32-bit surface sprite with its own pen,
// font and 4× glyph source.
#pragma once

#include <cstdint>

#include "dxdraw/sprite.h"
#include "dxdraw/text_cursor.h"
#include "msgview/mess_base.h"
#include "platform/font.h"

// Shared by every message view: height and face are those of the last SetFont (at first
// "ＭＳ ゴシック"), weight 400, Shift-JIS, TrueType precision, proof quality, fixed pitch.
extern platform::LogFont g_MessFontTemplate;

// The 16-pixel "ＭＳ ゴシック" font a view uses until it has a font of its own; made on first use.
platform::Font* SystemFont();

namespace TextScript {

class DxMessView2 : public DxMessBase, public DxDraw::DxSurfaceSprite32 {
 public:
  // width × height, transparent, drawn with per-pixel transparency, at (0, 0); white bold text
  // with a black shadow, size 16, pitch 16.
  DxMessView2(int width, int height);
  ~DxMessView2() override;

  void Clear(std::uint32_t colour) override;
  void SetCursor(int x, int y) override;
  void NewLine() override;
  void GetCursor(POINT* out) override;
  void GetFontMetrics(SIZE* out) override;
  std::uint32_t GetTextColor() override;
  std::uint32_t GetOutlineColor() override;
  std::uint32_t GetShadowColor() override;
  void SetTextColor(std::uint32_t colorref) override;
  void SetOutlineColor(std::uint32_t colorref) override;
  void SetShadowColor(std::uint32_t colorref) override;
  void SetFont(int size, int spacing, const char* face) override;
  std::uintptr_t GetHookParam() override;
  int GetWidth() override;
  int GetHeight() override;
  void Hide() override;
  void Show() override;
  // With TEXT_ANTIALIAS the characters blend through the view's 4× glyphs.
  void DrawItems(std::uint32_t word, std::uint32_t colour, std::uint32_t delay, const DrawItem* items,
                 MessCallback callback, std::uintptr_t argument) override;
  void DrawItemList(std::uint32_t word, const DrawItem* items) override;
  std::uint32_t WaitKey(int kind, int channel) override;
  void SetStyle(std::uint32_t style) override;
  std::uint32_t GetStyle() override;
  ACT* StartWaitCursor(int kind, int channel) override;

  // One item: a character is drawn, then waited for unless Ctrl is held, the skip flag is set or
  // a stopping press (Enter, Escape, left button) already ended the typing of this list.
  void HandleItem(std::uint32_t word, const DrawItem& item);

  TextCursor cursor;

 private:
  void DropFont();

  std::unique_ptr<platform::Font> ownFont_;
  bool typingEnded_ = false;  // a stopping press ended the waits of the list being drawn
};

}  // namespace TextScript
