#include "dxdraw/text_font.h"

#include <algorithm>
#include <bit>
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

// The glyph that text output of the code draws alone: nullptr for two single-byte characters
// (a double-byte code without a lead byte), where the second's background cuts into the first.
const platform::BilevelGlyph* OneGlyphOutput(platform::Font* font, std::uint32_t code) {
  if (!font) return nullptr;
  if (code > 0xFF) {
    code &= 0xFFFF;  // the two bytes output takes
    if (!platform::IsLeadByte(static_cast<unsigned char>(code >> 8))) return nullptr;
  }
  return &font->Bilevel(code);
}

static_assert(std::endian::native == std::endian::little, "RunCoverage stores words as bytes, low first");

// The four low bytes of a word to the even bytes of the result.
std::uint64_t Spread(std::uint64_t bytes) {
  bytes &= 0xFFFFFFFF;
  bytes = (bytes | bytes << 16) & 0x0000FFFF0000FFFF;
  return (bytes | bytes << 8) & 0x00FF00FF00FF00FF;
}

// Set pixels of each group of four in a word, a group to a nibble (0 to 4).
std::uint64_t NibbleCounts(std::uint64_t bits) {
  bits -= bits >> 1 & 0x5555555555555555;
  return (bits & 0x3333333333333333) + (bits >> 2 & 0x3333333333333333);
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
  const platform::BilevelGlyph* glyph = OneGlyphOutput(state->dc->font, code);
  if (!glyph || !RunCoverage(*glyph, state->dc->font->Ascent(), platform::PixelValue(8, state->dc->textColour),
                             cellWidth, coverage))
    ScratchCoverage(state, code, cellWidth, coverage);
  return coverage_.emplace(code, std::move(coverage)).first->second;
}

// The four scratch rows of a block row are held as bit rows, a pixel to a bit; each block's sum is
// then its set pixels counted a word at a time, with no pass over the pixels.
bool TextFont::RunCoverage(const platform::BilevelGlyph& glyph, int baseline, std::uint32_t grey, int cellWidth,
                           std::vector<std::uint8_t>& coverage) {
  const int rows = scratchImage->AbsHeight();
  const int columns = std::min(scratchImage->Width(), 4 * cellWidth);
  const int words = (columns + 63) / 64;
  if (grey > 15) return false;  // a block's sum could pass 255 and need cutting
  blockRowBits_.assign(4 * static_cast<std::size_t>(words), 0);
  int blockRow = -1;
  auto storeBlockRow = [&] {
    std::uint8_t* blocks = coverage.data() + static_cast<std::size_t>(blockRow) * cellWidth;
    for (int word = 0; word < words; ++word) {
      // Even groups in the bytes of one sum, odd ones in the other: 0 to 16 a byte.
      std::uint64_t even = 0, odd = 0;
      for (int row = 0; row < 4; ++row) {
        std::uint64_t counts = NibbleCounts(blockRowBits_[static_cast<std::size_t>(row) * words + word]);
        even += counts & 0x0F0F0F0F0F0F0F0F;
        odd += counts >> 4 & 0x0F0F0F0F0F0F0F0F;
      }
      if ((even | odd) == 0) continue;
      // Scaled by grey in place (16 × 15 fits a byte), then even and odd groups interleaved.
      std::uint64_t low = Spread(even * grey) | Spread(odd * grey) << 8;
      std::uint64_t high = Spread(even * grey >> 32) | Spread(odd * grey >> 32) << 8;
      std::uint8_t sums[16];
      std::memcpy(sums, &low, 8);
      std::memcpy(sums + 8, &high, 8);
      std::memcpy(blocks + 16 * word, sums, static_cast<std::size_t>(std::min(16, cellWidth - 16 * word)));
    }
    std::fill(blockRowBits_.begin(), blockRowBits_.end(), 0);
  };
  const platform::BilevelGlyph::Run* before = nullptr;
  for (const platform::BilevelGlyph::Run& run : glyph.runs) {
    // Output sets pixels, it does not add them: runs out of order or overlapping take the scratch.
    if (before && (run.y < before->y || (run.y == before->y && run.left < before->right))) return false;
    before = &run;
    int y = baseline + run.y;
    int left = std::max(run.left, 0), right = std::min(run.right, columns);
    if (y < 0 || y >= rows || left >= right) continue;
    if (y / 4 != blockRow) {
      if (blockRow >= 0) storeBlockRow();
      blockRow = y / 4;
    }
    std::uint64_t* bits = blockRowBits_.data() + static_cast<std::size_t>(y % 4) * words;
    for (int word = left / 64; word <= (right - 1) / 64; ++word) {
      int from = std::max(left - 64 * word, 0), to = std::min(right - 64 * word, 64);
      std::uint64_t upTo = to == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1;
      bits[word] |= upTo & ~std::uint64_t{0} << from;
    }
  }
  if (blockRow >= 0) storeBlockRow();
  return true;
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
