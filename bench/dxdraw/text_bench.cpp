// Typing a page of 100 kanji at the game's size 32 through the 4× path into a 32-bit surface, as
// the message view does: bold with a shadow, anti-aliased, one draw state for the page. Times are
// per page; items (characters) per second give the time of one character.
#include <benchmark/benchmark.h>

#include <vector>

#include "dxdraw/surface.h"
#include "dxdraw/text_draw.h"
#include "dxdraw/text_font.h"

namespace {

constexpr int kSize = 32;

// 100 different kanji from the start of the first level.
std::vector<std::uint32_t> PageOfKanji() {
  std::vector<std::uint32_t> codes;
  for (std::uint32_t trail = 0x9F; trail <= 0xFC; ++trail) codes.push_back(0x8800 | trail);
  for (std::uint32_t trail = 0x40; codes.size() < 100; ++trail) codes.push_back(0x8900 | trail);
  return codes;
}

void TypePage(benchmark::State& state, std::uint32_t style, TextFont* textFont, DxDraw::DxSurface32& surface) {
  std::vector<std::uint32_t> page = PageOfKanji();
  TextCursor cursor;
  cursor.Init();
  cursor.box = RECT{0, 0, 720, 5 * kSize};
  cursor.size = kSize;
  cursor.pitch = kSize;
  cursor.style = style;
  cursor.textFont = textFont;
  cursor.defaultFont = textFont->font.get();
  TextDrawState drawState;
  textFont->BeginDraw(&drawState, &surface, 1);
  cursor.drawState = &drawState;
  for (auto _ : state) {
    cursor.x = cursor.y = 0;
    for (std::uint32_t code : page) DxDraw::PutChar(&surface, &cursor, code);
    benchmark::ClobberMemory();
  }
  textFont->EndDraw(&drawState);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}

struct Page {
  Page() {
    surface.Create(720, 5 * kSize);
    surface.Fill(nullptr, 0, 0);
    textFont = new TextFont();
    textFont->SetFont("ＭＳ ゴシック", kSize);
  }
  ~Page() { textFont->Release(); }
  DxDraw::DxSurface32 surface;
  TextFont* textFont;
};

// The message view's style: every character is four 4× glyph blends.
void BM_TypePageGameStyle(benchmark::State& state) {
  Page page;
  TypePage(state, TEXT_BOLD | TEXT_SHADOW | TEXT_ANTIALIAS, page.textFont, page.surface);
}
BENCHMARK(BM_TypePageGameStyle);

// One blend per character.
void BM_TypePagePlainBody(benchmark::State& state) {
  Page page;
  TypePage(state, TEXT_ANTIALIAS, page.textFont, page.surface);
}
BENCHMARK(BM_TypePagePlainBody);

// A fresh font for every page: each glyph rendered by FreeType and reduced once.
void BM_TypePageColdFont(benchmark::State& state) {
  Page page;
  std::vector<std::uint32_t> codes = PageOfKanji();
  for (auto _ : state) {
    TextFont* fresh = new TextFont();
    fresh->SetFont("ＭＳ ゴシック", kSize);
    TextDrawState drawState;
    fresh->BeginDraw(&drawState, &page.surface, 1);
    int x = 0;
    for (std::uint32_t code : codes) {
      RECT out;
      fresh->DrawChar(&drawState, x, 0, code, 0xFFFFFF, &out);
      x = (x + kSize) % 704;
    }
    fresh->EndDraw(&drawState);
    fresh->Release();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(codes.size()));
}
BENCHMARK(BM_TypePageColdFont);

}  // namespace
