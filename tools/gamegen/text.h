// Japanese captions drawn into pictures with the installed IPA fonts (FreeType, found through
// fontconfig).
#pragma once

#include <memory>
#include <string_view>

#include "canvas.h"

namespace gamegen {

enum class Face { Gothic, Mincho };

struct TextStyle {
  int size = 24;  // pixels per em
  Rgba colour{255, 255, 255, 255};
  Face face = Face::Gothic;
  int outline = 0;  // width of a border drawn around each glyph
  Rgba outlineColour{0, 0, 0, 255};
  int shadow = 0;  // offset of a soft drop shadow
};

class TextPainter {
 public:
  TextPainter();
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Width in pixels of a UTF-8 line.
  int Measure(std::string_view text, const TextStyle& style) const;
  // Draws one UTF-8 line with its top-left corner at (x, y).
  void Draw(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style) const;
  // Draws a line centred horizontally on cx.
  void DrawCentred(Canvas& canvas, int cx, int y, std::string_view text, const TextStyle& style) const;

 private:
  struct Fonts;
  std::unique_ptr<Fonts> m_fonts;
};

// The code points of a UTF-8 text.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace gamegen
