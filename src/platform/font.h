// Fonts at a GDI cell height, with the glyph forms text drawing needs: on/off glyphs for text
// output, 65-level grey bitmaps for blending, and text output into plain pixel buffers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/font_catalog.h"
#include "platform/font_target.h"

namespace platform {

// The font description the engine's templates fill in, field for field as GDI has it; only the
// height (the cell: ascent + descent) and the face choose the font here.
struct LogFont {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  char faceName[32] = {};  // CP932, NUL-terminated
};

// A glyph as a grey bitmap of 65 levels (0 to 64), the form a grey glyph query returns.
struct GreyGlyph {
  int width = 0;   // black box
  int height = 0;
  int originX = 0;  // black box's top-left from the pen on the baseline, y counted upwards
  int originY = 0;
  int advance = 0;
  int stride = 0;                  // (width + 3) & ~3
  std::vector<std::uint8_t> bits;  // height rows of stride bytes, top-down; empty for a blank glyph
};

// A glyph as on/off pixels: the runs of set pixels, from the pen on the baseline (y downwards).
struct BilevelGlyph {
  struct Run {
    int y, left, right;  // right exclusive
  };
  std::vector<Run> runs;
  int advance = 0;
};

// The same pixels as bit rows: `rows` rows of wordsPerRow words, pixel x of a row in bit
// 63 − x % 64 of word x / 64 (the bits past the glyph's width clear), the top-left pixel at
// (left, top) from the pen on the baseline (y downwards). No rows for a blank glyph.
struct BilevelBits {
  const std::uint64_t* words = nullptr;
  int wordsPerRow = 0;
  int rows = 0;
  int left = 0;
  int top = 0;
};

// Codes are a byte, or lead × 256 + trail of a double-byte CP932 character. An invalid code gives
// a blank glyph that still advances the pen. Installed fonts cache their glyphs, so a font is
// used by one thread.
class Font {
 public:
  // The installed face for a name (see FindFontFile) at a cell height; heights below 1 count as
  // 1. nullptr only when no outline font is installed at all.
  static std::unique_ptr<Font> Create(std::string_view faceCp932, int height);
  static std::unique_ptr<Font> Create(const LogFont& logFont);
  virtual ~Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Scaled so that the OS/2 winAscent + winDescent fill the height; ascent = round(winAscent × scale).
  int Height() const { return height_; }
  int Ascent() const { return ascent_; }
  int Descent() const { return height_ - ascent_; }
  const FontFile& File() const { return file_; }

  virtual const GreyGlyph& Grey(std::uint32_t code) = 0;
  virtual const BilevelGlyph& Bilevel(std::uint32_t code) = 0;
  // The pixels of Bilevel(code) as bit rows, rendered afresh and not cached, for a caller that
  // keeps what it makes of them; valid until the font's next glyph. False when the font has the
  // runs alone.
  virtual bool RenderBilevelBits(std::uint32_t /*code*/, BilevelBits& /*out*/) { return false; }

  // Draws CP932 text with the cell's top-left at (x, y), the baseline at y + Ascent(), in a
  // COLORREF; with a background colour the cells are filled first (opaque output). Pixels outside
  // the target are skipped. Returns the pen's x after the text.
  virtual int TextOut(const PixelTarget& target, int x, int y, std::string_view text, std::uint32_t colorref,
                      std::optional<std::uint32_t> background = std::nullopt);

 protected:
  Font(FontFile file, int height, int ascent) : file_(std::move(file)), height_(height), ascent_(ascent) {}

 private:
  FontFile file_;
  int height_;
  int ascent_;
};

// Test seam: while it lives, Font::Create makes every font with this function instead.
class ScopedFontMaker {
 public:
  using Maker = std::function<std::unique_ptr<Font>(std::string_view faceCp932, int height)>;
  explicit ScopedFontMaker(Maker maker);
  ~ScopedFontMaker();
  ScopedFontMaker(const ScopedFontMaker&) = delete;
  ScopedFontMaker& operator=(const ScopedFontMaker&) = delete;
};

}  // namespace platform
