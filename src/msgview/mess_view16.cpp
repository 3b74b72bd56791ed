/*
 * Draws text and simple panels on 16-bit surfaces. A text view puts colour and hook into its
 * cursor and hands that to the DxDraw text functions, which call the hook while drawing; the typed
 * variants pace themselves through it. A window stacks a text view over a filled frame, and a menu
 * slips a selection bar between the two, relying on the window's constructor having made the text
 * view first.
 */
#include "msgview/mess_view16.h"

#include <cstdarg>
#include <string>

#include "app/input_waits.h"
#include "dxdraw/text_draw.h"
#include "foundation/format.h"
#include "msgview/mess_view2.h"

std::uint32_t Rgb555ToColorref(std::uint32_t rgb555) {
  auto channel = [rgb555](int shift) {
    std::uint32_t c = rgb555 >> shift & 0x1F;
    // Widens 5 bits to 8: 31 becomes 248 | 7 = 255, 27 becomes 216 | 7 = 223, and 12 becomes 96.
    return c << 3 | (c & 1 ? 7u : 0u);
  };
  // Red moves from the top field to the low byte, so 0x7C00 gives 0x0000FF.
  return channel(10) | channel(5) << 8 | channel(0) << 16;
}

DxMessView::DxMessView(int width, int height) : DxDraw::DxSurfaceSprite16(width, height) {
  params.flags = 0x10000;
  cursor.Init();
  cursor.defaultFont = SystemFont();
  cursor.box = RECT{0, 0, width, height};
  cursor.style = TEXT_SHADOW;
}

void DxMessView::Clear(std::uint32_t rgb555) { Fill(nullptr, rgb555, 0); }

void DxMessView::SetCursor(int x, int y) {
  cursor.x = x;
  cursor.y = y;
}

namespace {

// Overwrites all four fields on each call, so a hook left by an earlier Print cannot run during a
// later one that passes null.
void SetPen(TextCursor& cursor, std::uint32_t rgb555, std::uintptr_t hookParameter, TextHook hook,
            std::uintptr_t hookArgument) {
  cursor.textColour = Rgb555ToColorref(rgb555);
  cursor.hookParameter = hookParameter;
  cursor.hook = hook;
  cursor.hookArgument = hookArgument;
}

}  // namespace

void DxMessView::Print(std::uint32_t rgb555, std::uintptr_t hookParameter, const char* text, TextHook hook,
                       std::uintptr_t hookArgument) {
  SetPen(cursor, rgb555, hookParameter, hook, hookArgument);
  DxDraw::DrawString(this, &cursor, text);
}

void DxMessView::PutChar(std::uint32_t code, std::uint32_t rgb555, std::uintptr_t hookParameter, TextHook hook,
                         std::uintptr_t hookArgument) {
  SetPen(cursor, rgb555, hookParameter, hook, hookArgument);
  DxDraw::PutChar(this, &cursor, code);
}

void DxMessView::PrintWait(std::uint32_t rgb555, const char* text) {
  // The delay is copied into the hook parameter here, so changing it while text is being typed
  // affects only the next call.
  Print(rgb555, delay, text, WaitHook, reinterpret_cast<std::uintptr_t>(this));
}

void DxMessView::PrintfWait(std::uint32_t rgb555, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = FormatTextV(format, args);
  va_end(args);
  PrintWait(rgb555, text.c_str());
}

int DxMessView::WaitHook(TextCursor* cursor, DxDraw::DxSurface*, int event, std::uint32_t code) {
  if (event == TEXT_EVENT_BEFORE) return code == 7 ? 1 : 0;
  if (event == TEXT_EVENT_STRING) WaitInputTimeout(static_cast<std::uint32_t>(cursor->hookParameter), kWaitOnHold);
  return 0;
}

DxFrameView::DxFrameView(int width, int height, std::uint32_t) : DxDraw::DxSurfaceSprite16(width, height) {
  params.flags = 0x10000;
  params.level = 20;
}

namespace {

constexpr std::uint32_t kWindowColours[] = {0x0000, 0x6d80, 0x218a, 0x4631};

}  // namespace

DxWindowView* DxWindowView::Create(int width, int height, int colourIndex, int left, int right, int top,
                                   int bottom) {
  if (colourIndex < 0 || colourIndex > 3) colourIndex = 0;
  return new DxWindowView(width, height, kWindowColours[colourIndex], left, right, top, bottom);
}

DxWindowView::DxWindowView(int width, int height, std::uint32_t rgb555, int left, int right, int top, int bottom)
    : colour(rgb555) {
  frame = new DxFrameView(width, height, 0);
  frame->Fill(nullptr, rgb555, 1);
  // Replaces the 0x10000 set by the frame's own constructor, which would draw it with
  // transparency.
  frame->params.flags = 0;
  AddChild(frame);
  text = new DxMessView(width - left - right, height - top - bottom);
  text->SetPos(left, top);
  AddChild(text);
}

void DxWindowView::Print(int x, int y, std::uint32_t rgb555, const char* message) {
  text->SetCursor(x, y);
  text->Print(rgb555, 0, message, nullptr, 0);
}

namespace {

constexpr int kMenuMargin = 8;
constexpr int kMenuLine = 16;

}  // namespace

// The count is clamped to 0..8 because items has room for 8 rectangles.
DxMenuView::DxMenuView(int width, int height, std::uint32_t, int count)
    : DxWindowView(width, height, kWindowColours[0], kMenuMargin, kMenuMargin, kMenuMargin, kMenuMargin),
      itemCount(count < 0 ? 0 : count > kItemCount ? kItemCount : count) {
  bar = new DxDraw::DxSurfaceSprite16(width - 2 * kMenuMargin, kMenuLine);
  bar->Fill(nullptr, 0x7FFF, 1);
  bar->params.flags = 2;
  bar->params.level = 20;
  InsertChild(bar, text);
  // Rows are stacked 16 apart inside the margin: with width 200, item 2 is {8, 40, 192, 56}.
  for (int i = 0; i < itemCount; ++i)
    items[i] = RECT{kMenuMargin, kMenuMargin + kMenuLine * i, width - kMenuMargin, kMenuMargin + kMenuLine * (i + 1)};
  MoveBarToItem(0);
}

void DxMenuView::MoveBarToItem(int i) {
  // An index without a row leaves the bar where it is, which also covers the constructor's call
  // for an empty menu.
  if (i < 0 || i >= itemCount) return;
  bar->SetPos(items[i].left, items[i].top);
}
