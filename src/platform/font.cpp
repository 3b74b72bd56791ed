/*
 * Picks the font for a face name, through g_maker when one is set and otherwise through the
 * catalog and FreeType, and draws text by painting each glyph's runs at a pen that moves by the
 * glyph's advance.
 */
#include "platform/font.h"

#include <algorithm>
#include <cstring>

#include "platform/font_outline.h"
#include "platform/text.h"

namespace platform {
namespace {

ScopedFontMaker::Maker g_maker;

}  // namespace

std::unique_ptr<Font> Font::Create(std::string_view faceCp932, int height) {
  height = std::max(height, 1);
  if (g_maker) return g_maker(faceCp932, height);
  std::optional<FontFile> file = FindFontFile(faceCp932);
  return file ? CreateOutlineFont(*file, height) : nullptr;
}

std::unique_ptr<Font> Font::Create(const LogFont& logFont) {
  // The bound keeps the scan inside the array when a name fills all 32 bytes.
  std::string_view face(logFont.faceName, strnlen(logFont.faceName, sizeof logFont.faceName));
  return Create(face, logFont.height);
}

int Font::TextOut(const PixelTarget& target, int x, int y, std::string_view text, std::uint32_t colorref,
                  std::optional<std::uint32_t> background) {
  std::uint32_t value = PixelValue(target.bitCount, colorref);
  int baseline = y + ascent_;
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::uint32_t code = lead;
    // A lead byte that ends the text has no trail and stays a one-byte code. The bytes 82 A0
    // become 0x82A0 and move i by 2.
    if (IsLeadByte(lead) && i + 1 < text.size()) code = lead << 8 | static_cast<unsigned char>(text[i + 1]);
    i += code > 0xFF ? 2 : 1;
    const BilevelGlyph& glyph = Bilevel(code);
    // FillPixels converts the COLORREF itself; FillSpan needs the converted value.
    if (background) FillPixels(target, x, y, x + glyph.advance, y + height_, *background);
    for (const BilevelGlyph::Run& run : glyph.runs) FillSpan(target, baseline + run.y, x + run.left, x + run.right, value);
    x += glyph.advance;
  }
  return x;
}

ScopedFontMaker::ScopedFontMaker(Maker maker) { g_maker = std::move(maker); }

ScopedFontMaker::~ScopedFontMaker() { g_maker = nullptr; }

}  // namespace platform
