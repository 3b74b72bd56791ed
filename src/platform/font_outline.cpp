#include "platform/font_outline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <bit>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/font_codes.h"

namespace platform {
namespace {

// One FreeType instance for the program; faces are opened per font, so fonts of different sizes
// never share a size object. Every font holds a share of the instance: a font kept in a global
// until exit is still closed before the library is done.
using SharedLibrary = std::shared_ptr<FT_LibraryRec_>;

SharedLibrary TheLibrary() {
  static const SharedLibrary library = [] {
    FT_Library handle = nullptr;
    return FT_Init_FreeType(&handle) == 0 ? SharedLibrary(handle, FT_Done_FreeType) : SharedLibrary();
  }();
  return library;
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

class OutlineFont final : public Font {
 public:
  OutlineFont(FontFile file, SharedLibrary library, FT_Face face, int height, int ascent)
      : Font(std::move(file), height, ascent), library_(std::move(library)), face_(face) {}
  ~OutlineFont() override { FT_Done_Face(face_); }

  const GreyGlyph& Grey(std::uint32_t code) override;
  const BilevelGlyph& Bilevel(std::uint32_t code) override;
  bool RenderBilevelBits(std::uint32_t code, BilevelBits& out) override;

 private:
  // Loads and renders the glyph of a code; false for an invalid code or a glyph that fails.
  bool Render(std::uint32_t code, FT_Int32 target);
  int BlankAdvance(std::uint32_t code);

  SharedLibrary library_;
  FT_Face face_;
  std::optional<int> spaceAdvance_;
  std::unordered_map<std::uint32_t, GreyGlyph> grey_;
  std::unordered_map<std::uint32_t, BilevelGlyph> bilevel_;
  std::vector<BilevelGlyph::Run> runBuffer_;
  std::vector<std::uint64_t> bitsBuffer_;  // RenderBilevelBits' rows
};

// 64 pixels of a row from column `first`, the first in the top bit; pixels past the width are 0.
std::uint64_t PixelWord(const std::uint8_t* row, int first, int width) {
  const std::uint8_t* bytes = row + first / 8;
  int pixels = width - first;
  std::uint64_t word = 0;
  if (pixels >= 64) {
    std::memcpy(&word, bytes, 8);
    return __builtin_bswap64(word);  // the first pixel's byte to the top
  }
  for (int i = 0; 8 * i < pixels; ++i) word |= std::uint64_t{bytes[i]} << (56 - 8 * i);
  return word & ~std::uint64_t{0} << (64 - pixels);
}

bool OutlineFont::Render(std::uint32_t code, FT_Int32 target) {
  char32_t ch = CodeToUnicode(code);
  return ch && FT_Load_Glyph(face_, FT_Get_Char_Index(face_, ch), target | FT_LOAD_RENDER) == 0;
}

// What an invalid code advances: the width of a space, twice for a double-byte code.
int OutlineFont::BlankAdvance(std::uint32_t code) {
  if (!spaceAdvance_) {
    unsigned index = FT_Get_Char_Index(face_, U' ');
    spaceAdvance_ = index && FT_Load_Glyph(face_, index, FT_LOAD_TARGET_MONO) == 0
                        ? RoundedPixels(face_->glyph->advance.x)
                        : Height() / 2;
  }
  return code > 0xFF ? 2 * *spaceAdvance_ : *spaceAdvance_;
}

const GreyGlyph& OutlineFont::Grey(std::uint32_t code) {
  auto [it, added] = grey_.try_emplace(code);
  GreyGlyph& glyph = it->second;
  if (!added) return glyph;
  // Grey glyphs always come from the outline, as the grey glyph query does; an embedded bilevel
  // strike at this size would otherwise leave the glyph blank.
  if (!Render(code, FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP)) {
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
  // FreeType's 256 levels become the 65 of a grey glyph query.
  int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
  for (int y = 0; y < glyph.height; ++y) {
    const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.pitch) * y;
    std::uint8_t* dst = glyph.bits.data() + static_cast<std::size_t>(glyph.stride) * y;
    for (int x = 0; x < glyph.width; ++x) dst[x] = static_cast<std::uint8_t>((src[x] * 64 + levels / 2) / levels);
  }
  return glyph;
}

const BilevelGlyph& OutlineFont::Bilevel(std::uint32_t code) {
  auto [it, added] = bilevel_.try_emplace(code);
  BilevelGlyph& glyph = it->second;
  if (!added) return glyph;
  if (!Render(code, FT_LOAD_TARGET_MONO)) {
    glyph.advance = BlankAdvance(code);
    return glyph;
  }
  FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.advance = RoundedPixels(slot->advance.x);
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return glyph;
  // Built in a reused buffer, so each cached glyph holds just its runs.
  runBuffer_.clear();
  AppendBilevelRuns(bitmap.buffer, bitmap.pitch, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                    slot->bitmap_left, -slot->bitmap_top, runBuffer_);
  glyph.runs.assign(runBuffer_.begin(), runBuffer_.end());
  return glyph;
}

}  // namespace

bool OutlineFont::RenderBilevelBits(std::uint32_t code, BilevelBits& out) {
  out = BilevelBits{};
  if (!Render(code, FT_LOAD_TARGET_MONO)) return true;
  FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return true;
  int width = static_cast<int>(bitmap.width), rows = static_cast<int>(bitmap.rows), perRow = (width + 63) / 64;
  bitsBuffer_.resize(static_cast<std::size_t>(rows) * perRow);
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* row = bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.pitch) * y;
    for (int word = 0; word < perRow; ++word) bitsBuffer_[static_cast<std::size_t>(y) * perRow + word] = PixelWord(row, 64 * word, width);
  }
  out = BilevelBits{bitsBuffer_.data(), perRow, rows, slot->bitmap_left, -slot->bitmap_top};
  return true;
}

// A word of pixels at a time: the zero bits before a run and the one bits of a run are counted
// at once, so empty and full stretches cost nothing per pixel.
void AppendBilevelRuns(const std::uint8_t* bits, std::ptrdiff_t pitch, int width, int rows, int dx, int dy,
                       std::vector<BilevelGlyph::Run>& runs) {
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* row = bits + pitch * y;
    int runStart = -1;
    for (int first = 0; first < width; first += 64) {
      std::uint64_t word = PixelWord(row, first, width);
      for (int used = 0; used < 64;) {
        std::uint64_t rest = word << used;
        if (runStart < 0) {
          if (rest == 0) break;
          used += std::countl_zero(rest);
          runStart = first + used;
        } else {
          used += std::countl_one(rest);
          if (used == 64) break;
          runs.push_back({y + dy, runStart + dx, first + used + dx});
          runStart = -1;
        }
      }
    }
    if (runStart >= 0) runs.push_back({y + dy, runStart + dx, width + dx});
  }
}

std::unique_ptr<Font> CreateOutlineFont(const FontFile& file, int height) {
  SharedLibrary library = TheLibrary();
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library.get(), file.path.c_str(), file.index, &face) != 0) return nullptr;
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
  return std::make_unique<OutlineFont>(file, std::move(library), face, height, ascent);
}

}  // namespace platform
