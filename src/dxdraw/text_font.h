// The glyph source of the 4× path: each character is drawn at four times the cell size into an
// 8-bit scratch image and reduced by a 4×4 box filter, which gives smooth text in the text colour
// over transparent surfaces.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/geometry.h"
#include "platform/font.h"

namespace DxDraw {
class DxImage;
class DxSurface;
struct ImageDC;
}  // namespace DxDraw

// One output of a character: its cell's top-left in the target and its COLORREF.
struct CharStroke {
  int x, y;
  std::uint32_t colour;
};

// Filled by TextFont::BeginDraw, valid until TextFont::EndDraw.
struct TextDrawState {
  int antialiased;  // 0, or the blend selector: 1 blends by the target's transparency too
  DxDraw::DxSurface* target;
  DxDraw::ImageDC* dc;  // the target's (not anti-aliased) or the scratch image's
  platform::Font* fontBefore;
};

class TextFont {
 public:
  // Log font: height 16, weight 400, charset 1, fixed pitch, face "ＭＳ 明朝"; no fonts yet.
  TextFont();
  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;

  // Drops the scratch image and both fonts, then makes the font at size, the big font at 4 × size
  // and a (4 × size)² scratch image whose DC stays open. face: CP932, at most 31 bytes.
  void SetFont(const char* face, int size);
  // Not anti-aliased: the target's DC with the font, transparent background. Anti-aliased: the
  // scratch image's DC with the big font, opaque black background, text colour 0x0F0F0F.
  void BeginDraw(TextDrawState* state, DxDraw::DxSurface* target, int antialiased);
  void EndDraw(TextDrawState* state);
  // One character with its cell's top-left at (x, y) of the state's target, in a COLORREF; out
  // receives the cell clipped to the target (empty when nothing of it is inside).
  void DrawChar(TextDrawState* state, int x, int y, std::uint32_t code, std::uint32_t colour, RECT* out);
  // DrawChar of one character for each stroke in order, outs[i] receiving stroke i's clipped
  // cell. The blend takes strokes up to kStrokeSpread pixels apart in one pass over their cells.
  void DrawStrokes(TextDrawState* state, std::uint32_t code, const CharStroke* strokes, int count, RECT* outs);
  // BeginDraw, DrawChar, EndDraw.
  void DrawCharOnce(DxDraw::DxSurface* target, int x, int y, std::uint32_t code, std::uint32_t colour,
                    int antialiased, RECT* out);
  // uses − 1; the object deletes itself at 0.
  void Release();

  platform::LogFont logFont;
  DxDraw::DxImage* scratchImage = nullptr;
  std::unique_ptr<platform::Font> font;
  std::unique_ptr<platform::Font> bigFont;
  std::uint32_t uses = 1;

 private:
  ~TextFont();
  void DropFonts();
  // How far apart (in x and in y) the strokes of one blend pass may lie: the zero margin around
  // each coverage map.
  static constexpr int kStrokeSpread = 4;
  // Coverage (0 to 240) of each pixel of a character's cell, row by row: the 4 × 4 sums of the
  // scratch image after the character's output in the big font. The cell sits kStrokeSpread
  // rows and columns inside a map of zeros (rows of cellWidth + 2 × kStrokeSpread bytes).
  const std::vector<std::uint8_t>& Coverage(TextDrawState* state, std::uint32_t code);
  // The scratch image after the output of a glyph's runs as bit rows (scratchBits_: pixel x of a
  // row in bit 63 − x % 64 of word x / 64), cut to its first `columns` columns.
  void SetBitRows(const platform::BilevelGlyph& glyph, int baseline, int columns);
  // The sums of the scratch image after drawing the character into it.
  void ScratchCoverage(TextDrawState* state, std::uint32_t code, int cellWidth, std::uint8_t* cell, int stride) const;

  // Coverage depends only on the font and the code, so each character is reduced once.
  std::unordered_map<std::uint32_t, std::vector<std::uint8_t>> coverage_;
  std::vector<std::uint64_t> scratchBits_;  // the scratch image as bit rows, from runs
};
