#include "dxdraw/text_font.h"

#include <algorithm>
#include <cstring>

#include "dxdraw/image.h"
#include "dxdraw/image_dc.h"
#include "dxdraw/surface.h"
#include "dxdraw/text_blend.h"
#include "dxdraw/text_dc.h"
#include "platform/text.h"

namespace {

// A page of kanji never comes near this; a font that meets every character starts afresh.
constexpr std::size_t kMaxCachedCharacters = 4096;

// The glyph whose runs are exactly what text output of the code sets over the black scratch
// image: one character, runs in order of rows and apart within a row. nullptr otherwise (two
// single-byte characters, where the second's background cuts into the first, or runs that
// overlap), and the coverage then comes from the output itself.
const platform::BilevelGlyph* OneGlyphOutput(platform::Font* font, std::uint32_t code) {
  if (!font) return nullptr;
  if (code > 0xFF) {
    code &= 0xFFFF;  // the two bytes output takes
    if (!platform::IsLeadByte(static_cast<unsigned char>(code >> 8))) return nullptr;
  }
  const platform::BilevelGlyph& glyph = font->Bilevel(code);
  for (std::size_t i = 1; i < glyph.runs.size(); ++i) {
    const platform::BilevelGlyph::Run &before = glyph.runs[i - 1], &run = glyph.runs[i];
    if (run.y < before.y || (run.y == before.y && run.left < before.right)) return nullptr;
  }
  return &glyph;
}

}  // namespace

TextFont::TextFont() {
  logFont.height = 16;
  logFont.weight = 400;
  logFont.charSet = 1;         // DEFAULT_CHARSET
  logFont.pitchAndFamily = 1;  // FIXED_PITCH
  platform::CopyBounded(logFont.faceName, sizeof logFont.faceName, "ＭＳ 明朝");
}

TextFont::~TextFont() { DropFonts(); }

void TextFont::DropFonts() {
  if (scratchImage) {
    if (DxDraw::ImageDC* dc = scratchImage->GetDC()) {
      dc->SelectFont(nullptr);
      scratchImage->ReleaseDC();
    }
    scratchImage->ReleaseDC();  // the use SetFont held
    delete scratchImage;
    scratchImage = nullptr;
  }
  font.reset();
  bigFont.reset();
  coverage_.clear();
}

void TextFont::SetFont(const char* face, int size) {
  DropFonts();
  platform::CopyBounded(logFont.faceName, sizeof logFont.faceName, face ? face : "");
  logFont.height = 4 * size;
  bigFont = platform::Font::Create(logFont);
  logFont.height = size;
  font = platform::Font::Create(logFont);
  scratchImage = new DxDraw::DxImage(8);
  if (!scratchImage->Create(4 * size, 4 * size) || !scratchImage->GetDC()) {
    delete scratchImage;
    scratchImage = nullptr;
  }
}

void TextFont::BeginDraw(TextDrawState* state, DxDraw::DxSurface* target, int antialiased) {
  *state = TextDrawState{antialiased, target, nullptr, nullptr};
  if (antialiased == 0) {
    state->dc = target ? target->GetDC() : nullptr;
    if (!state->dc) return;
    state->fontBefore = state->dc->SelectFont(font.get());
    state->dc->backgroundMode = DxDraw::TRANSPARENT;
    return;
  }
  state->dc = scratchImage ? scratchImage->GetDC() : nullptr;
  if (!state->dc) return;
  state->fontBefore = state->dc->SelectFont(bigFont.get());
  state->dc->backgroundMode = DxDraw::OPAQUE;
  state->dc->backgroundColour = 0x000000;
  state->dc->textColour = 0x0F0F0F;
}

void TextFont::EndDraw(TextDrawState* state) {
  if (!state->dc) return;
  state->dc->SelectFont(state->fontBefore);
  state->dc->image->ReleaseDC();
  state->dc = nullptr;
}

const std::vector<std::uint8_t>& TextFont::Coverage(TextDrawState* state, std::uint32_t code) {
  auto found = coverage_.find(code);
  if (found != coverage_.end()) return found->second;
  if (coverage_.size() >= kMaxCachedCharacters) coverage_.clear();

  int size = logFont.height;
  int cellWidth = code < 256 ? size / 2 : size;
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(cellWidth) * size);
  if (const platform::BilevelGlyph* glyph = OneGlyphOutput(state->dc->font, code)) {
    RunCoverage(*glyph, state->dc->font->Ascent(), platform::PixelValue(8, state->dc->textColour), cellWidth,
                coverage);
  } else {
    ScratchCoverage(state, code, cellWidth, coverage);
  }
  return coverage_.emplace(code, std::move(coverage)).first->second;
}

void TextFont::RunCoverage(const platform::BilevelGlyph& glyph, int baseline, std::uint32_t grey, int cellWidth,
                           std::vector<std::uint8_t>& coverage) const {
  const int rows = scratchImage->AbsHeight();
  const int columns = std::min(scratchImage->Width(), 4 * cellWidth);
  // Set pixels per 4 × 4 block (0 to 16).
  for (const platform::BilevelGlyph::Run& run : glyph.runs) {
    int y = baseline + run.y;
    int left = std::max(run.left, 0), right = std::min(run.right, columns);
    if (y < 0 || y >= rows || left >= right) continue;
    std::uint8_t* blocks = coverage.data() + static_cast<unsigned>(y) / 4 * cellWidth;
    unsigned first = static_cast<unsigned>(left) / 4, last = static_cast<unsigned>(right - 1) / 4;
    // Whole blocks count 4, then the two ends take off what lies outside the run.
    for (unsigned block = first; block <= last; ++block) blocks[block] += 4;
    blocks[first] -= static_cast<std::uint8_t>(left & 3);
    blocks[last] -= static_cast<std::uint8_t>(3 - ((right - 1) & 3));
  }
  for (std::uint8_t& value : coverage) value = static_cast<std::uint8_t>(std::min<std::uint32_t>(value * grey, 255));
}

void TextFont::ScratchCoverage(TextDrawState* state, std::uint32_t code, int cellWidth,
                               std::vector<std::uint8_t>& coverage) const {
  int size = logFont.height;
  std::memset(scratchImage->Bits(), 0, scratchImage->ImageBytes());
  DxDraw::CharOutDC(*state->dc, 0, 0, code);
  for (int cy = 0; cy < size; ++cy) {
    const std::uint8_t* rows[4];
    for (int i = 0; i < 4; ++i) rows[i] = scratchImage->PixelAddress(0, 4 * cy + i);
    for (int cx = 0; cx < cellWidth; ++cx) {
      int sum = 0;
      for (const std::uint8_t* row : rows) sum += row[4 * cx] + row[4 * cx + 1] + row[4 * cx + 2] + row[4 * cx + 3];
      coverage[static_cast<std::size_t>(cy) * cellWidth + cx] = static_cast<std::uint8_t>(std::min(sum, 255));
    }
  }
}

void TextFont::DrawChar(TextDrawState* state, int x, int y, std::uint32_t code, std::uint32_t colour, RECT* out) {
  int size = logFont.height;
  int cellWidth = code < 256 ? size / 2 : size;
  DxDraw::DxSurface* target = state->target;
  RECT cell{x, y, x + cellWidth, y + size};
  const RECT bounds{0, 0, target ? target->Width() : 0, target ? target->AbsHeight() : 0};
  if (!IntersectRect(*out, cell, bounds) || !state->dc) return;

  if (state->antialiased == 0) {
    state->dc->textColour = colour;
    DxDraw::CharOutDC(*state->dc, out->left, out->top, code);
    return;
  }
  // The blend reads and writes blue, green, red and transparency bytes.
  if (target->BitCount() != 32 || state->dc->image != scratchImage) return;
  const std::vector<std::uint8_t>& coverage = Coverage(state, code);
  // Selector 1 lets a transparent target take the full colour wherever there is coverage.
  DxDraw::BlendTextCoverage(target->PixelAddress(out->left, out->top), target->Pitch(),
                            coverage.data() + static_cast<std::size_t>(out->top - y) * cellWidth + (out->left - x),
                            cellWidth, out->right - out->left, out->bottom - out->top, colour, state->antialiased == 1);
}

void TextFont::DrawCharOnce(DxDraw::DxSurface* target, int x, int y, std::uint32_t code, std::uint32_t colour,
                            int antialiased, RECT* out) {
  TextDrawState state;
  BeginDraw(&state, target, antialiased);
  DrawChar(&state, x, y, code, colour, out);
  EndDraw(&state);
}

void TextFont::Release() {
  if (uses > 0 && --uses == 0) delete this;
}
