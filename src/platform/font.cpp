#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>

#include "platform/font_codes.h"
#include "platform/text.h"

namespace platform {
namespace {

// One FreeType instance for the program; faces are opened per font, so fonts of different sizes
// never share a size object.
class Library {
 public:
  Library() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~Library() {
    if (library_) FT_Done_FreeType(library_);
  }
  FT_Library Get() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

FT_Library SharedLibrary() {
  static Library library;
  return library.Get();
}

// winAscent and winDescent of the OS/2 table; fonts without one use the horizontal header.
void CellMetrics(FT_Face face, long& ascent, long& descent) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
    return;
  }
  ascent = face->ascender;
  descent = -face->descender;
  if (ascent + descent <= 0) {
    ascent = face->units_per_EM;
    descent = 0;
  }
}

int RoundedPixels(FT_Pos value26_6) { return static_cast<int>((value26_6 + 32) >> 6); }

}  // namespace

std::unique_ptr<Font> Font::Create(std::string_view faceCp932, int height) {
  height = std::max(height, 1);
  std::optional<FontFile> file = FindFontFile(faceCp932);
  FT_Library library = SharedLibrary();
  if (!file || !library) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library, file->path.c_str(), file->index, &face) != 0) return nullptr;
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  long winAscent = 0, winDescent = 0;
  CellMetrics(face, winAscent, winDescent);
  long cell = winAscent + winDescent;
  // The em in 26.6 pixels that makes the cell exactly `height` pixels high.
  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
  request.height = (static_cast<long>(face->units_per_EM) * height * 64 + cell / 2) / cell;
  request.width = request.height;
  if (FT_Request_Size(face, &request) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  int ascent = static_cast<int>((2 * winAscent * height + cell) / (2 * cell));
  return std::unique_ptr<Font>(new Font(std::move(*file), face, height, ascent));
}

std::unique_ptr<Font> Font::Create(const LogFont& logFont) {
  std::string_view face(logFont.faceName, strnlen(logFont.faceName, sizeof logFont.faceName));
  return Create(face, logFont.height);
}

Font::Font(FontFile file, FT_FaceRec_* face, int height, int ascent)
    : file_(std::move(file)), face_(face), height_(height), ascent_(ascent) {}

Font::~Font() { FT_Done_Face(face_); }

unsigned Font::GlyphIndex(std::uint32_t code) const {
  char32_t ch = CodeToUnicode(code);
  return ch ? FT_Get_Char_Index(face_, ch) : 0;
}

// What an invalid code advances: the width of a space, twice for a double-byte code.
int Font::BlankAdvance(std::uint32_t code) {
  if (!spaceAdvance_) {
    unsigned index = FT_Get_Char_Index(face_, U' ');
    spaceAdvance_ = index && FT_Load_Glyph(face_, index, FT_LOAD_TARGET_MONO) == 0
                        ? RoundedPixels(face_->glyph->advance.x)
                        : height_ / 2;
  }
  return code > 0xFF ? 2 * *spaceAdvance_ : *spaceAdvance_;
}

const GreyGlyph& Font::Grey(std::uint32_t code) {
  auto [it, added] = grey_.try_emplace(code);
  GreyGlyph& glyph = it->second;
  if (!added) return glyph;
  unsigned index = GlyphIndex(code);
  if (CodeToUnicode(code) == 0 || FT_Load_Glyph(face_, index, FT_LOAD_TARGET_NORMAL | FT_LOAD_RENDER) != 0) {
    glyph.advance = BlankAdvance(code);
    return glyph;
  }
  FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.advance = RoundedPixels(slot->advance.x);
  glyph.originX = slot->bitmap_left;
  glyph.originY = slot->bitmap_top;
  if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.stride = (glyph.width + 3) & ~3;
  glyph.bits.assign(static_cast<std::size_t>(glyph.stride) * glyph.height, 0);
  int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
  for (int y = 0; y < glyph.height; ++y) {
    const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.pitch) * y;
    std::uint8_t* dst = glyph.bits.data() + static_cast<std::size_t>(glyph.stride) * y;
    for (int x = 0; x < glyph.width; ++x) dst[x] = static_cast<std::uint8_t>((src[x] * 64 + levels / 2) / levels);
  }
  return glyph;
}

const BilevelGlyph& Font::Bilevel(std::uint32_t code) {
  auto [it, added] = bilevel_.try_emplace(code);
  BilevelGlyph& glyph = it->second;
  if (!added) return glyph;
  unsigned index = GlyphIndex(code);
  if (CodeToUnicode(code) == 0 || FT_Load_Glyph(face_, index, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER) != 0) {
    glyph.advance = BlankAdvance(code);
    return glyph;
  }
  FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.advance = RoundedPixels(slot->advance.x);
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return glyph;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const unsigned char* bits = bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.pitch) * row;
    int y = static_cast<int>(row) - slot->bitmap_top;
    int runStart = -1;
    for (unsigned col = 0; col <= bitmap.width; ++col) {
      bool set = col < bitmap.width && (bits[col >> 3] & (0x80 >> (col & 7)));
      if (set && runStart < 0) runStart = static_cast<int>(col);
      if (!set && runStart >= 0) {
        glyph.runs.push_back({y, slot->bitmap_left + runStart, slot->bitmap_left + static_cast<int>(col)});
        runStart = -1;
      }
    }
  }
  return glyph;
}

int Font::TextOut(const PixelTarget& target, int x, int y, std::string_view text, std::uint32_t colorref,
                  std::optional<std::uint32_t> background) {
  std::uint32_t value = PixelValue(target.bitCount, colorref);
  int baseline = y + ascent_;
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::uint32_t code = lead;
    if (IsLeadByte(lead) && i + 1 < text.size()) code = lead << 8 | static_cast<unsigned char>(text[i + 1]);
    i += code > 0xFF ? 2 : 1;
    const BilevelGlyph& glyph = Bilevel(code);
    if (background) FillPixels(target, x, y, x + glyph.advance, y + height_, *background);
    for (const BilevelGlyph::Run& run : glyph.runs) FillSpan(target, baseline + run.y, x + run.left, x + run.right, value);
    x += glyph.advance;
  }
  return x;
}

}  // namespace platform
