// Typing a full page of the game's message window (four lines of 23 kanji at size 32, bold with a
// shadow, anti-aliased) through the view's items, its per-character callback and the skip test,
// beside the bare PutChar loop of the text benchmark on the same page and surface size. The
// window benchmark prints its cost per character above the bare loop and the ratio of the two.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "dxdraw/text_draw.h"
#include "dxdraw/text_font.h"
#include "msgview/mess_window.h"
#include "platform/clock.h"

namespace {

constexpr int kSize = 32;
constexpr int kPageChars = 4 * 23;  // what the 736 × 140 view holds at a pitch of 35

std::vector<std::uint32_t> PageOfKanji() {
  std::vector<std::uint32_t> codes;
  for (std::uint32_t trail = 0x9F; trail <= 0xFC && codes.size() < kPageChars; ++trail) codes.push_back(0x8800 | trail);
  for (std::uint32_t trail = 0x40; codes.size() < kPageChars; ++trail) codes.push_back(0x8900 | trail);
  return codes;
}

std::string PageText() {
  std::string text;
  for (std::uint32_t code : PageOfKanji()) {
    text += static_cast<char>(code >> 8);
    text += static_cast<char>(code & 0xFF);
  }
  return text;
}

void AbortCheck(std::uintptr_t) {}

// The bare loop: one draw state, PutChar for each code.
struct BarePage {
  BarePage() {
    surface.Create(736, 140);
    surface.Fill(nullptr, 0, 0);
    textFont = new TextFont();
    textFont->SetFont("ＭＳ ゴシック", kSize);
    cursor.Init();
    cursor.box = RECT{0, 0, 736, 140};
    cursor.size = kSize;
    cursor.pitch = kSize + 3;
    cursor.style = TEXT_BOLD | TEXT_SHADOW | TEXT_ANTIALIAS;
    cursor.textFont = textFont;
    cursor.defaultFont = textFont->font.get();
  }
  ~BarePage() { textFont->Release(); }
  void Type() {
    TextDrawState drawState;
    textFont->BeginDraw(&drawState, &surface, 1);
    cursor.drawState = &drawState;
    cursor.x = cursor.y = 0;
    for (std::uint32_t code : codes) DxDraw::PutChar(&surface, &cursor, code);
    textFont->EndDraw(&drawState);
    cursor.drawState = nullptr;
  }
  DxDraw::DxSurface32 surface;
  TextFont* textFont;
  TextCursor cursor;
  std::vector<std::uint32_t> codes = PageOfKanji();
};

// The game's window and view, typing as the message command does while skipping its waits.
struct WindowPage {
  WindowPage() : window(new TextScript::DxMessWindow(800, 200, 24, 40, 44, 16, 0)) {
    window->textView->SetFont(kSize, 3, nullptr);
    window->textView->SetStyle(window->textView->GetStyle() | TEXT_ANTIALIAS);
    g_SkipFlag = 1;
  }
  ~WindowPage() {
    g_SkipFlag = 0;
    window->Destroy();
  }
  void Type() {
    window->textView->SetCursor(0, 0);
    window->textView->Print(0, 0xFFFFFF, 10, text.c_str(), AbortCheck, 0);
  }
  TextScript::DxMessWindow* window;
  std::string text = PageText();
};

template <class Page>
double MicrosecondsPerChar(Page& page, int pages) {
  auto start = platform::PerformanceCounter();
  for (int i = 0; i < pages; ++i) page.Type();
  double seconds = static_cast<double>(platform::PerformanceCounter() - start) /
                   static_cast<double>(platform::PerformanceFrequency());
  return seconds * 1e6 / (pages * kPageChars);
}

void BM_BarePutCharPage(benchmark::State& state) {
  BarePage page;
  page.Type();  // glyphs reduced once, as in a running game
  for (auto _ : state) {
    page.Type();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPageChars);
}
BENCHMARK(BM_BarePutCharPage);

void BM_TypePageIntoWindow(benchmark::State& state) {
  WindowPage page;
  BarePage bare;
  page.Type();
  bare.Type();
  for (auto _ : state) {
    page.Type();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPageChars);
  // Alternating rounds, so that both see the same machine load.
  double window = 0, raw = 0;
  for (int round = 0; round < 5; ++round) {
    window += MicrosecondsPerChar(page, 20);
    raw += MicrosecondsPerChar(bare, 20);
  }
  state.counters["us_per_char"] = window / 5;
  state.counters["bare_us_per_char"] = raw / 5;
  state.counters["overhead_us_per_char"] = (window - raw) / 5;  // goal: at most 20
  state.counters["ratio_to_bare"] = window / raw;
}
BENCHMARK(BM_TypePageIntoWindow);

}  // namespace
