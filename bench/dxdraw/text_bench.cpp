// Typing a page of 100 kanji at the game's size 32 through the 4× path into a 32-bit surface, as
// the message view does: bold with a shadow, anti-aliased, one draw state for the page. Each page
// is timed in alternation with FreeType's own load and render of the same 100 glyphs:
// - cold: a fresh font for every page, so every character is rendered and reduced for the first
//   time, beside FreeType's render of the glyph at the size drawn (4 × 32, on/off pixels) and at
//   the game's size (32, grey);
// - warm: every character already reduced, beside FreeType's grey render at 32.
// After the runs it prints the cost of one character and the ratios.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <vector>

#include "../pixel/interleaved.h"
#include "dxdraw/surface.h"
#include "dxdraw/text_draw.h"
#include "dxdraw/text_font.h"
#include "platform/font_codes.h"

namespace {

constexpr int kSize = 32;
constexpr int kPageLength = 100;
constexpr std::uint32_t kGameStyle = TEXT_BOLD | TEXT_SHADOW | TEXT_ANTIALIAS;

// 100 different kanji from the start of the first level.
std::vector<std::uint32_t> PageOfKanji() {
  std::vector<std::uint32_t> codes;
  for (std::uint32_t trail = 0x9F; trail <= 0xFC; ++trail) codes.push_back(0x8800 | trail);
  for (std::uint32_t trail = 0x40; codes.size() < kPageLength; ++trail) codes.push_back(0x8900 | trail);
  return codes;
}

// A text font and its surface, drawing with one state as the message view does.
struct Page {
  explicit Page(std::uint32_t style) {
    surface.Create(720, 5 * kSize);
    surface.Fill(nullptr, 0, 0);
    cursor.Init();
    cursor.box = RECT{0, 0, 720, 5 * kSize};
    cursor.size = kSize;
    cursor.pitch = kSize;
    cursor.style = style;
    cursor.drawState = &drawState;
    Open();
  }
  ~Page() { Close(); }
  // A fresh font: nothing rendered or reduced yet.
  void Open() {
    textFont = new TextFont();
    textFont->SetFont("ＭＳ ゴシック", kSize);
    textFont->BeginDraw(&drawState, &surface, 1);
    cursor.textFont = textFont;
    cursor.defaultFont = textFont->font.get();
  }
  void Close() {
    textFont->EndDraw(&drawState);
    textFont->Release();
  }
  void Type() {
    cursor.x = cursor.y = 0;
    for (std::uint32_t code : codes) DxDraw::PutChar(&surface, &cursor, code);
  }
  DxDraw::DxSurface32 surface;
  TextFont* textFont = nullptr;
  TextDrawState drawState;
  TextCursor cursor;
  std::vector<std::uint32_t> codes = PageOfKanji();
};

// FreeType on the font's own file, sized as the platform sizes it (winAscent + winDescent fill
// the height), loading and rendering each glyph anew.
class FreeTypeGlyphs {
 public:
  FreeTypeGlyphs(const platform::FontFile& file, int height) {
    FT_Init_FreeType(&library_);
    FT_New_Face(library_, file.path.c_str(), file.index, &face_);
    FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    long cell = os2 ? os2->usWinAscent + os2->usWinDescent : face_->units_per_EM;
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    request.height = request.width = (long(face_->units_per_EM) * height * 64 + cell / 2) / cell;
    FT_Request_Size(face_, &request);
  }
  ~FreeTypeGlyphs() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  void Render(const std::vector<std::uint32_t>& codes, FT_Int32 target) {
    for (std::uint32_t code : codes) {
      FT_Load_Glyph(face_, FT_Get_Char_Index(face_, platform::CodeToUnicode(code)), target | FT_LOAD_RENDER);
      benchmark::DoNotOptimize(face_->glyph->bitmap.buffer);
    }
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

constexpr FT_Int32 kOnOff = FT_LOAD_TARGET_MONO;
constexpr FT_Int32 kGrey = FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP;

// A page of first-time characters against FreeType's render of the same glyphs at `height`.
void ColdPage(benchmark::State& state, const char* name, int scale, FT_Int32 target) {
  Page page(kGameStyle);
  FreeTypeGlyphs freetype(page.textFont->font->File(), scale * kSize);
  bool typed = false;
  interleaved::Versus(
      state, name, [&] { page.Type(), typed = true; }, [&] { freetype.Render(page.codes, target); },
      [&] {
        if (!typed) return;
        page.Close();
        page.Open();
        typed = false;
      });
  state.SetItemsProcessed(state.iterations() * kPageLength);
}

// A page whose characters are all reduced already.
void WarmPage(benchmark::State& state, const char* name, std::uint32_t style) {
  Page page(style);
  page.Type();
  FreeTypeGlyphs freetype(page.textFont->font->File(), kSize);
  interleaved::Versus(state, name, [&] { page.Type(); }, [&] { freetype.Render(page.codes, kGrey); });
  state.SetItemsProcessed(state.iterations() * kPageLength);
}

BENCHMARK_CAPTURE(ColdPage, VersusFreeTypeAtSizeDrawn, "cold drawn size", 4, kOnOff)->Apply(interleaved::Repeated);
BENCHMARK_CAPTURE(ColdPage, VersusFreeTypeGreyAt32, "cold grey 32", 1, kGrey)->Apply(interleaved::Repeated);
BENCHMARK_CAPTURE(WarmPage, GameStyle, "warm game style", kGameStyle)->Apply(interleaved::Repeated);
// One blend per character.
BENCHMARK_CAPTURE(WarmPage, PlainBody, "warm plain body", TEXT_ANTIALIAS)->Apply(interleaved::Repeated);

// One character's time: a page's over its length.
void PrintCharacter(const char* what, const char* name, const char* anchor, double goal, double goalMicros) {
  auto it = interleaved::Results().find(name);
  if (it == interleaved::Results().end()) return;
  double micros = it->second.ours * 1e6 / kPageLength, ratio = it->second.ours / it->second.anchor;
  std::printf("%-34s %7.2f us a character, %6.3f x %-30s", what, micros, ratio, anchor);
  if (goal > 0) std::printf(" goal <= %.2f x: %s", goal, ratio <= goal ? "met" : "MISSED");
  if (goalMicros > 0) std::printf(" goal <= %.0f us: %s", goalMicros, micros <= goalMicros ? "met" : "MISSED");
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nFastest page of 100 characters, per character, beside FreeType's render of the same glyphs:\n");
  PrintCharacter("first time, game style", "cold drawn size", "FreeType on/off at 4 x 32", 1.3, 0);
  PrintCharacter("first time, game style", "cold grey 32", "FreeType grey at 32", 0, 0);
  PrintCharacter("warm, game style", "warm game style", "FreeType grey at 32", 0, 5);
  PrintCharacter("warm, one blend", "warm plain body", "FreeType grey at 32", 0, 0);
  benchmark::Shutdown();
  return 0;
}
