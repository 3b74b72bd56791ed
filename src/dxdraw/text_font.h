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
  // Coverage (0 to 240) of each pixel of a character's cell, row by row: the 4 × 4 sums of the
  // scratch image after the character's output in the big font.
  const std::vector<std::uint8_t>& Coverage(TextDrawState* state, std::uint32_t code);
  // The sums straight from the glyph's runs (grey: the text colour's scratch value), as the
  // output would set them, without touching the scratch image; false, with the coverage partly
  // filled, when the runs are not in order and apart.
  bool RunCoverage(const platform::BilevelGlyph& glyph, int baseline, std::uint32_t grey, int cellWidth,
                   std::vector<std::uint8_t>& coverage);
  // The sums of the scratch image after drawing the character into it.
  void ScratchCoverage(TextDrawState* state, std::uint32_t code, int cellWidth,
                       std::vector<std::uint8_t>& coverage) const;

  // Coverage depends only on the font and the code, so each character is reduced once.
  std::unordered_map<std::uint32_t, std::vector<std::uint8_t>> coverage_;
  std::vector<std::uint64_t> blockRowBits_;  // RunCoverage's four bit rows
};
