/*
 * Types item lists onto a 32-bit surface one character at a time. DrawItems resets the text
 * colour, hooks and pacing, opens the font's drawing state if the style asks for anti-aliasing,
 * and lets DrawItemList feed each item to HandleItem, which either changes the view's state or
 * draws a character and may wait. Changes made by items outlast the list, so a direct DrawItemList
 * call continues with whatever the previous one left.
 */
#include "msgview/mess_view2.h"

#include "app/input_state.h"
#include "app/input_waits.h"
#include "dxdraw/text_draw.h"
#include "dxdraw/text_font.h"
#include "platform/text.h"

namespace {

constexpr const char* kDefaultFace = "ＭＳ ゴシック";

platform::LogFont MakeMessFontTemplate() {
  platform::LogFont font;
  font.weight = 400;
  font.charSet = 128;
  font.outPrecision = 4;
  font.quality = 2;
  font.pitchAndFamily = 0x31;
  platform::CopyBounded(font.faceName, sizeof font.faceName, kDefaultFace);
  return font;
}

// 0xRRGGBB and COLORREF 0x00BBGGRR are each other with red and blue exchanged.
std::uint32_t SwapRedBlue(std::uint32_t colour) {
  // 0x112233 becomes 0x332211; the top byte is dropped.
  return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

// Keeps the 4× drawing state open while a list is typed, closed again however typing ends.
class AntialiasedDraw {
 public:
  // Without a textFont nothing is opened; drawState tells the destructor whether there is anything
  // to close.
  AntialiasedDraw(TextCursor& cursor, DxDraw::DxSurface* target) : cursor_(cursor) {
    if (!cursor.textFont) return;
    cursor.textFont->BeginDraw(&state_, target, 1);
    cursor.drawState = &state_;
  }
  // Also runs when a callback throws out of the list. The pointer is cleared because state_ dies
  // with this object.
  ~AntialiasedDraw() {
    if (!cursor_.drawState) return;
    cursor_.textFont->EndDraw(&state_);
    cursor_.drawState = nullptr;
  }
  AntialiasedDraw(const AntialiasedDraw&) = delete;
  AntialiasedDraw& operator=(const AntialiasedDraw&) = delete;

 private:
  TextCursor& cursor_;
  TextDrawState state_{};
};

// Presses that end the typing of a list: Enter, Escape, the left button.
constexpr std::uint32_t kTypingEndPressed = INPUT_ENTER | INPUT_ESCAPE | INPUT_MOUSE_L;

}  // namespace

platform::LogFont g_MessFontTemplate = MakeMessFontTemplate();

platform::Font* SystemFont() {
  // Lives until the program exits, since views keep a bare pointer to it in defaultFont.
  static std::unique_ptr<platform::Font> font = platform::Font::Create(kDefaultFace, 16);
  return font.get();
}

namespace TextScript {

DxMessView2::DxMessView2(int width, int height) : DxDraw::DxSurfaceSprite32(width, height) {
  params.flags = 0x10000;
  cursor.Init();
  cursor.defaultFont = SystemFont();
  cursor.box = RECT{0, 0, width, height};
  cursor.style = TEXT_BOLD | TEXT_SHADOW;
}

DxMessView2::~DxMessView2() { DropFont(); }

// The cursor lets go of ownFont before the font is freed. textFont goes through Release instead of
// delete, and is null on a view that never had SetFont called.
void DxMessView2::DropFont() {
  cursor.ownFont = nullptr;
  ownFont_.reset();
  if (cursor.textFont) cursor.textFont->Release();
  cursor.textFont = nullptr;
}

void DxMessView2::Clear(std::uint32_t colour) { Fill(nullptr, colour, 0); }

void DxMessView2::SetCursor(int x, int y) {
  cursor.x = x;
  cursor.y = y;
}

void DxMessView2::NewLine() {
  cursor.y += cursor.pitch;
  cursor.x = 0;
}

void DxMessView2::GetCursor(POINT* out) { *out = POINT{cursor.x, cursor.y}; }
void DxMessView2::GetFontMetrics(SIZE* out) { *out = SIZE{cursor.size, cursor.pitch}; }
std::uint32_t DxMessView2::GetTextColor() { return cursor.textColour; }
std::uint32_t DxMessView2::GetOutlineColor() { return cursor.outlineColour; }
std::uint32_t DxMessView2::GetShadowColor() { return cursor.shadowColour; }
void DxMessView2::SetTextColor(std::uint32_t colorref) { cursor.textColour = colorref; }
void DxMessView2::SetOutlineColor(std::uint32_t colorref) { cursor.outlineColour = colorref; }
void DxMessView2::SetShadowColor(std::uint32_t colorref) { cursor.shadowColour = colorref; }

void DxMessView2::SetFont(int size, int spacing, const char* face) {
  DropFont();
  // The template's bounded copy of the name serves both fonts made below, so they agree on the
  // face.
  platform::CopyBounded(g_MessFontTemplate.faceName, sizeof g_MessFontTemplate.faceName, face ? face : kDefaultFace);
  g_MessFontTemplate.height = size;
  ownFont_ = platform::Font::Create(g_MessFontTemplate);
  cursor.ownFont = ownFont_.get();
  cursor.size = size;
  cursor.pitch = size + spacing;
  cursor.textFont = new TextFont;
  cursor.textFont->SetFont(g_MessFontTemplate.faceName, size);
}

std::uintptr_t DxMessView2::GetHookParam() { return cursor.hookParameter; }
int DxMessView2::GetWidth() { return Width(); }
int DxMessView2::GetHeight() { return AbsHeight(); }
void DxMessView2::Hide() { ssView::Hide(); }
void DxMessView2::Show() { ssView::Show(); }
void DxMessView2::SetStyle(std::uint32_t style) { cursor.style = style; }
std::uint32_t DxMessView2::GetStyle() { return cursor.style; }

void DxMessView2::DrawItems(std::uint32_t word, std::uint32_t colour, std::uint32_t delay, const DrawItem* items,
                            MessCallback callback, std::uintptr_t argument) {
  this->delay = delay;
  this->callback = callback;
  callbackArgument = argument;
  cursor.textColour = SwapRedBlue(colour);
  cursor.hookArgument = 0;
  cursor.hookParameter = 0;
  cursor.hook = nullptr;
  // An item may turn this off again, and it then stays off until another item or the next
  // DrawItems.
  wait = 1;
  // Tested once, before the list, so a single drawing state spans all its characters.
  if (!(cursor.style & TEXT_ANTIALIAS)) {
    DrawItemList(word, items);
    return;
  }
  AntialiasedDraw draw(cursor, this);
  DrawItemList(word, items);
}

void DxMessView2::DrawItemList(std::uint32_t word, const DrawItem* items) {
  // A stopping press cuts short only the list it happened in.
  typingEnded_ = false;
  // No length is passed, so the list must end with DRAWITEM_END; an empty one holds just that.
  for (; items->type != DRAWITEM_END; ++items) HandleItem(word, *items);
}

namespace {

void SetStyleBit(std::uint32_t& style, std::uint32_t bit, std::uintptr_t on) {
  style = on ? style | bit : style & ~bit;
}

}  // namespace

void DxMessView2::HandleItem(std::uint32_t, const DrawItem& item) {
  switch (item.type) {
    case DRAWITEM_DELAY: delay = static_cast<std::uint32_t>(item.value); return;
    case DRAWITEM_COLOUR: cursor.textColour = static_cast<std::uint32_t>(item.value); return;
    case DRAWITEM_BOLD: SetStyleBit(cursor.style, TEXT_BOLD, item.value); return;
    case DRAWITEM_SHADOW: SetStyleBit(cursor.style, TEXT_SHADOW, item.value); return;
    case DRAWITEM_OUTLINE: SetStyleBit(cursor.style, TEXT_OUTLINE, item.value); return;
    case DRAWITEM_WAIT: wait = static_cast<std::uint32_t>(item.value); return;
    case DRAWITEM_CHAR: break;
    default: return;
  }
  DxDraw::PutChar(this, &cursor, static_cast<std::uint32_t>(item.value & 0xFFFF));
  // Text drawn without a delay returns here and does not reach the callback.
  if (delay == 0 || !wait) return;
  // Runs even when the wait below is skipped, so the game can still abandon the text while Ctrl is
  // held.
  if (callback) callback(callbackArgument);
  if (typingEnded_ || (g_Input.held & (INPUT_CTRL_L | INPUT_CTRL_R)) || (g_SkipFlagPtr && *g_SkipFlagPtr)) return;
  WaitInputTimeout(delay, kWaitOnPress | kWaitOnHold);
  // Checked after the wait; the remaining characters then appear without waits while their
  // callbacks still run.
  if (g_Input.pressed & kTypingEndPressed) typingEnded_ = true;
}

}  // namespace TextScript
