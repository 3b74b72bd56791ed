#include "dxdraw/text_font.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "dxdraw/image.h"
#include "dxdraw/image_dc.h"
#include "dxdraw/surface.h"
#include "dxdraw/text_blend.h"
#include "dxdraw/text_dc.h"
#include "platform/text.h"

namespace {

// A page of kanji never comes near this; a font that meets every character starts afresh.
constexpr std::size_t kMaxCachedCharacters = 4096;

// The code of the one glyph that text output of the code draws: none for two single-byte
// characters (a double-byte code without a lead byte), where the second's background cuts into
// the first.
std::optional<std::uint32_t> OneGlyphCode(std::uint32_t code) {
  if (code <= 0xFF) return code;
  code &= 0xFFFF;  // the two bytes output takes
  if (!platform::IsLeadByte(static_cast<unsigned char>(code >> 8))) return std::nullopt;
  return code;
}

static_assert(std::endian::native == std::endian::little, "SumBlocks stores words as bytes, low first");

// The four low bytes of a word to the even bytes of the result.
std::uint64_t Spread(std::uint64_t bytes) {
  bytes &= 0xFFFFFFFF;
  bytes = (bytes | bytes << 16) & 0x0000FFFF0000FFFF;
  return (bytes | bytes << 8) & 0x00FF00FF00FF00FF;
}

// The lowest n bits, n cut to 0 to 64.
std::uint64_t LowBits(int n) {
  n = std::clamp(n, 0, 64);
  return n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// Pixels from to to (exclusive) of a word whose pixel 0 is the top bit, both cut to 0 to 64.
std::uint64_t Pixels(int from, int to) { return LowBits(64 - from) & ~LowBits(64 - to); }

// Set pixels of each group of four in a word, a group to a nibble (0 to 4).
std::uint64_t NibbleCounts(std::uint64_t bits) {
  bits -= bits >> 1 & 0x5555555555555555;
  return (bits & 0x3333333333333333) + (bits >> 2 & 0x3333333333333333);
}

// The coverage of a character's bit rows in the scratch image: each block's set pixels × grey
// (at most 15, so that no sum passes 255), counted a word at a time with no pass over the pixels.
// rowWord(y, word): that word of scratch row y, pixel x in bit 63 − x % 64 (0 to 63).
template <class RowWord>
void SumBlocks(RowWord rowWord, int rows, int words, std::uint32_t grey, int cellWidth, std::uint8_t* cell, int stride) {
  for (int blockRow = 0; blockRow < rows / 4; ++blockRow) {
    std::uint8_t* blocks = cell + static_cast<std::ptrdiff_t>(blockRow) * stride;
    for (int word = 0; word < words; ++word) {
      // With the word's bytes in pixel order, a byte's high nibble is an even group and its low
      // nibble the odd one after it: even and odd groups summed in the bytes of two words, 0 to 16.
      std::uint64_t even = 0, odd = 0;
      for (int row = 0; row < 4; ++row) {
        std::uint64_t counts = NibbleCounts(__builtin_bswap64(rowWord(4 * blockRow + row, word)));
        even += counts >> 4 & 0x0F0F0F0F0F0F0F0F;
        odd += counts & 0x0F0F0F0F0F0F0F0F;
      }
      if ((even | odd) == 0) continue;
      // Scaled by grey in place (16 × 15 fits a byte), then even and odd groups interleaved.
      std::uint64_t low = Spread(even * grey) | Spread(odd * grey) << 8;
      std::uint64_t high = Spread(even * grey >> 32) | Spread(odd * grey >> 32) << 8;
      std::uint8_t* to = blocks + 16 * word;
      if (int length = cellWidth - 16 * word; length >= 16) {
        std::memcpy(to, &low, 8);
        std::memcpy(to + 8, &high, 8);
      } else {
        for (int b = 0; b < length; ++b) to[b] = static_cast<std::uint8_t>((b < 8 ? low : high) >> 8 * (b % 8));
      }
    }
  }
}

// One blend pass of the strokes pass[0 .. count) over the union of their clipped cells (outs);
// cell: each stroke's coverage of its cell's top-left pixel, in a map of rows stride bytes apart
// whose zero margin covers the distances between the strokes.
void BlendPass(DxDraw::DxSurface* target, bool byTransparency, const std::uint8_t* cell, int stride,
               const CharStroke* strokes, const RECT* outs, const int* pass, int count) {
  RECT area = outs[pass[0]];
  for (int i = 1; i < count; ++i) UnionRect(area, area, outs[pass[i]]);
  DxDraw::TextStroke blends[DxDraw::kTextStrokesAPass];
  for (int i = 0; i < count; ++i) {
    const CharStroke& stroke = strokes[pass[i]];
    blends[i] = {cell + static_cast<std::ptrdiff_t>(area.top - stroke.y) * stride + (area.left - stroke.x),
                 stroke.colour};
  }
  DxDraw::BlendTextStrokes(target->PixelAddress(area.left, area.top), target->Pitch(), stride, area.right - area.left,
                           area.bottom - area.top, blends, count, byTransparency);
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
  int stride = cellWidth + 2 * kStrokeSpread;
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(stride) * (size + 2 * kStrokeSpread));
  std::uint8_t* cell = coverage.data() + kStrokeSpread * stride + kStrokeSpread;
  platform::Font* big = state->dc->font;
  std::optional<std::uint32_t> glyphCode = OneGlyphCode(code);
  std::uint32_t grey = platform::PixelValue(8, state->dc->textColour);
  // Over 15 a block's sum could pass 255 and need cutting, which only the scratch image does.
  if (big && glyphCode && grey <= 15) {
    const int rows = scratchImage->AbsHeight(), columns = std::min(scratchImage->Width(), 4 * cellWidth);
    const int words = (columns + 63) / 64;
    platform::BilevelBits bits;
    if (big->RenderBilevelBits(*glyphCode, bits)) {
      // Scratch row y is glyph row y − top; its pixels from 64 × word on are glyph pixels
      // 64 × word − left on, across two glyph words.
      const int top = big->Ascent() + bits.top;
      SumBlocks(
          [&](int y, int word) -> std::uint64_t {
            if (y < top || y >= top + bits.rows) return 0;
            const std::uint64_t* from = bits.words + static_cast<std::size_t>(y - top) * bits.wordsPerRow;
            auto glyphWord = [&](int k) { return k >= 0 && k < bits.wordsPerRow ? from[k] : 0; };
            int first = 64 * word - bits.left, shift = first & 63, k = (first - shift) / 64;
            std::uint64_t pixels = glyphWord(k) << shift | (shift ? glyphWord(k + 1) >> (64 - shift) : 0);
            return pixels & Pixels(0, columns - 64 * word);
          },
          rows, words, grey, cellWidth, cell, stride);
    } else {
      SetBitRows(big->Bilevel(*glyphCode), big->Ascent(), columns);
      SumBlocks([&](int y, int word) { return scratchBits_[static_cast<std::size_t>(y) * words + word]; }, rows, words,
                grey, cellWidth, cell, stride);
    }
  } else {
    ScratchCoverage(state, code, cellWidth, cell, stride);
  }
  return coverage_.emplace(code, std::move(coverage)).first->second;
}

// Each run or-ed in without a branch on its shape: output sets pixels, so runs out of order or
// overlapping count once.
void TextFont::SetBitRows(const platform::BilevelGlyph& glyph, int baseline, int columns) {
  const int rows = scratchImage->AbsHeight(), words = (columns + 63) / 64;
  scratchBits_.assign(static_cast<std::size_t>(rows) * words, 0);
  const std::vector<platform::BilevelGlyph::Run>& runs = glyph.runs;
  for (std::size_t i = 0; i < runs.size();) {
    // The runs of one row in a row: up to 128 columns they gather in registers.
    const int y = baseline + runs[i].y;
    std::uint64_t* bits = y >= 0 && y < rows ? scratchBits_.data() + static_cast<std::size_t>(y) * words : nullptr;
    std::uint64_t first = 0, second = 0;
    for (; i < runs.size() && baseline + runs[i].y == y; ++i) {
      int left = std::max(runs[i].left, 0), right = std::min(runs[i].right, columns);
      first |= Pixels(left, right);
      second |= Pixels(left - 64, right - 64);
      if (bits)
        for (int word = 2; word < words; ++word) bits[word] |= Pixels(left - 64 * word, right - 64 * word);
    }
    if (bits) {
      bits[0] |= first;
      if (words > 1) bits[1] |= second;
    }
  }
}

void TextFont::ScratchCoverage(TextDrawState* state, std::uint32_t code, int cellWidth, std::uint8_t* cell,
                               int stride) const {
  int size = logFont.height;
  std::memset(scratchImage->Bits(), 0, scratchImage->ImageBytes());
  DxDraw::CharOutDC(*state->dc, 0, 0, code);
  for (int cy = 0; cy < size; ++cy) {
    const std::uint8_t* rows[4];
    for (int i = 0; i < 4; ++i) rows[i] = scratchImage->PixelAddress(0, 4 * cy + i);
    for (int cx = 0; cx < cellWidth; ++cx) {
      int sum = 0;
      for (const std::uint8_t* row : rows) sum += row[4 * cx] + row[4 * cx + 1] + row[4 * cx + 2] + row[4 * cx + 3];
      cell[static_cast<std::ptrdiff_t>(cy) * stride + cx] = static_cast<std::uint8_t>(std::min(sum, 255));
    }
  }
}

void TextFont::DrawChar(TextDrawState* state, int x, int y, std::uint32_t code, std::uint32_t colour, RECT* out) {
  const CharStroke stroke{x, y, colour};
  DrawStrokes(state, code, &stroke, 1, out);
}

void TextFont::DrawStrokes(TextDrawState* state, std::uint32_t code, const CharStroke* strokes, int count, RECT* outs) {
  int size = logFont.height;
  int cellWidth = code < 256 ? size / 2 : size;
  DxDraw::DxSurface* target = state->target;
  const RECT bounds{0, 0, target ? target->Width() : 0, target ? target->AbsHeight() : 0};
  bool inside = false;
  for (int i = 0; i < count; ++i) {
    const CharStroke& stroke = strokes[i];
    inside |= IntersectRect(outs[i], RECT{stroke.x, stroke.y, stroke.x + cellWidth, stroke.y + size}, bounds);
  }
  if (!inside || !state->dc) return;

  if (state->antialiased == 0) {
    for (int i = 0; i < count; ++i) {
      if (IsRectEmpty(outs[i])) continue;
      state->dc->textColour = strokes[i].colour;
      DxDraw::CharOutDC(*state->dc, outs[i].left, outs[i].top, code);
    }
    return;
  }
  // The blend reads and writes blue, green, red and transparency bytes.
  if (target->BitCount() != 32 || state->dc->image != scratchImage) return;
  const std::vector<std::uint8_t>& coverage = Coverage(state, code);
  const int stride = cellWidth + 2 * kStrokeSpread;
  const std::uint8_t* cell = coverage.data() + kStrokeSpread * stride + kStrokeSpread;
  // Selector 1 lets a transparent target take the full colour wherever there is coverage.
  const bool byTransparency = state->antialiased == 1;
  int pass[DxDraw::kTextStrokesAPass];
  int passed = 0, left = 0, right = 0, top = 0, bottom = 0;  // the pass's strokes and their span
  for (int i = 0; i < count; ++i) {
    if (IsRectEmpty(outs[i])) continue;
    const CharStroke& stroke = strokes[i];
    if (passed > 0 && (passed == DxDraw::kTextStrokesAPass || std::max(right, stroke.x) - std::min(left, stroke.x) > kStrokeSpread ||
                       std::max(bottom, stroke.y) - std::min(top, stroke.y) > kStrokeSpread)) {
      BlendPass(target, byTransparency, cell, stride, strokes, outs, pass, passed);
      passed = 0;
    }
    if (passed == 0) left = right = stroke.x, top = bottom = stroke.y;
    left = std::min(left, stroke.x), right = std::max(right, stroke.x);
    top = std::min(top, stroke.y), bottom = std::max(bottom, stroke.y);
    pass[passed++] = i;
  }
  if (passed > 0) BlendPass(target, byTransparency, cell, stride, strokes, outs, pass, passed);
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
