/*
 * Turns UTF-8 lines into pixels on a Canvas. The constructor has fontconfig resolve family names
 * to files and opens them as FreeType faces; Measure and Draw then choose a face by the style and
 * walk the decoded code points, moving on by each glyph's advance. The pixel size and the loaded
 * glyph are state of the shared face, so both hold the lock from the size call to the last glyph.
 */
#include "text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <stdexcept>
#include <string>

namespace gamegen {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow, and the mask keeps its payload bits. For E3 81
    // 82, extra is 2 and the mask 0x0F, so cp goes 0x3, 0xC1, 0x3042.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

namespace {

std::string FindFontFile(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  FcChar8* file = nullptr;
  // The string belongs to match, so it is copied before the pattern is destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  if (path.empty()) throw std::runtime_error(std::string("no font for ") + family);
  return path;
}

}  // namespace

// FreeType faces are not safe to share between threads, so every use takes the lock.
struct TextPainter::Fonts {
  FT_Library library = nullptr;
  // Indexed by the Face value, so the constructor's family list must keep the enum's order.
  FT_Face faces[2] = {nullptr, nullptr};
  std::mutex lock;
};

TextPainter::TextPainter() : m_fonts(std::make_unique<Fonts>()) {
  if (FT_Init_FreeType(&m_fonts->library)) throw std::runtime_error("FreeType did not start");
  const char* families[2] = {"IPAGothic", "IPAMincho"};
  for (int i = 0; i < 2; ++i) {
    std::string file = FindFontFile(families[i]);
    if (FT_New_Face(m_fonts->library, file.c_str(), 0, &m_fonts->faces[i]))
      throw std::runtime_error("cannot open font " + file);
  }
}

TextPainter::~TextPainter() {
  // Faces go first: FT_Done_FreeType also destroys any still open, which would leave these handles
  // dangling.
  for (FT_Face face : m_fonts->faces)
    if (face) FT_Done_Face(face);
  if (m_fonts->library) FT_Done_FreeType(m_fonts->library);
  FcFini();
}

int TextPainter::Measure(std::string_view text, const TextStyle& style) const {
  std::lock_guard guard(m_fonts->lock);
  FT_Face face = m_fonts->faces[static_cast<int>(style.face)];
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.size));
  long width = 0;
  for (char32_t cp : DecodeUtf8(text)) {
    if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0) width += face->glyph->advance.x;
  }
  // Advances are in 64ths of a pixel: three of 1536 make 4608, or 72 pixels, and an outline of 2
  // makes it 76.
  return static_cast<int>(width >> 6) + 2 * style.outline;
}

void TextPainter::Draw(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style) const {
  std::lock_guard guard(m_fonts->lock);
  FT_Face face = m_fonts->faces[static_cast<int>(style.face)];
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.size));
  int baseline = y + static_cast<int>(face->size->metrics.ascender >> 6);
  auto pass = [&](int ox, int oy, Rgba colour) {
    long pen = (x + style.outline + ox) * 64L;
    for (char32_t cp : DecodeUtf8(text)) {
      if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) continue;
      const FT_GlyphSlot g = face->glyph;
      int left = static_cast<int>(pen >> 6) + g->bitmap_left, top = baseline + oy - g->bitmap_top;
      for (unsigned row = 0; row < g->bitmap.rows; ++row)
        for (unsigned col = 0; col < g->bitmap.width; ++col) {
          unsigned char level = g->bitmap.buffer[row * g->bitmap.pitch + col];
          if (level) canvas.Blend(left + static_cast<int>(col), top + static_cast<int>(row), colour, level / 255.0);
        }
      pen += g->advance.x;
    }
  };
  if (style.shadow) pass(style.shadow, style.shadow, WithAlpha(style.outlineColour, style.outlineColour.a / 2));
  // Stamps the text at each offset within a rough disc. With outline 2 the limit is 5, so (2,1) is
  // drawn but the corner (2,2), at 8, is not. The fill comes last to cover the middle.
  for (int oy = -style.outline; oy <= style.outline; ++oy)
    for (int ox = -style.outline; ox <= style.outline; ++ox)
      if ((ox || oy) && ox * ox + oy * oy <= style.outline * style.outline + 1) pass(ox, oy, style.outlineColour);
  pass(0, 0, style.colour);
}

void TextPainter::DrawCentred(Canvas& canvas, int cx, int y, std::string_view text, const TextStyle& style) const {
  // Measure has released the lock before Draw takes it; the mutex is not recursive, so holding it
  // across both would deadlock.
  Draw(canvas, cx - Measure(text, style) / 2, y, text, style);
}

}  // namespace gamegen
