#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>

#include "archive/image_decode.h"
#include "platform/debug_output.h"
#include "platform/message_box.h"
#include "platform/text.h"

namespace {

// Everything one decode owns. Only plain data lives here and in DecodeRows, since a libpng error
// comes back to DecodeRows through longjmp.
struct PngDecode {
  const std::uint8_t* cursor;  // the memory source
  std::size_t left;
  png_structp png = nullptr;
  png_infop info = nullptr;
  PackedDib* dib = nullptr;
};

void PngErrorBox(const char* message, const char* caption, platform::MessageBoxIcon icon) {
  std::string text = std::string(message) + "\n\nOnMemory:\n";
  text.resize(platform::CharBoundaryPrefix(text, 1023));
  platform::ShowMessageBox(caption, text, platform::MessageBoxButtons::Ok, icon);
}

[[noreturn]] void PngErrorCallback(png_structp png, png_const_charp message) {
  PngErrorBox(message, "libpng error", platform::MessageBoxIcon::Error);  // its strings end here
  png_longjmp(png, 1);
}

// libpng 1.6 warns about many files that older versions took silently.
void PngWarningCallback(png_structp, png_const_charp message) {
  platform::DebugOutput(("libpng warning: " + std::string(message) + "\n").c_str());
}

void PngReadFromMemory(png_structp png, png_bytep destination, png_size_t length) {
  auto* decode = static_cast<PngDecode*>(png_get_io_ptr(png));
  if (length > decode->left) png_error(png, "Read Error");
  std::memcpy(destination, decode->cursor, length);
  decode->cursor += length;
  decode->left -= length;
}

// Returns false when libpng reported an error (its box has been shown); d.dib is then freed by
// the caller.
bool DecodeRows(PngDecode& d) {
  png_structp png = d.png;
  png_infop info = d.info;
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_read_fn(png, &d, PngReadFromMemory);
  png_read_info(png, info);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 0;
  int colorType = 0;
  if (!png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr)) return false;
  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (depth == 16) {
    png_set_strip_16(png);
    depth = 8;
  }

  int bits = 32;  // transparency and alpha become blue-green-red-alpha
  int entries = 0;
  png_colorp palette = nullptr;
  switch (colorType) {
    case PNG_COLOR_TYPE_PALETTE:
      if (hasTrns) {
        png_set_expand(png);
      } else {
        bits = depth;
        png_get_PLTE(png, info, &palette, &entries);
      }
      break;
    case PNG_COLOR_TYPE_GRAY:
      if (hasTrns) {
        png_set_gray_to_rgb(png);
        png_set_expand(png);
      } else {
        bits = depth;
        entries = 1 << depth;
      }
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      png_set_gray_to_rgb(png);
      break;
    case PNG_COLOR_TYPE_RGB:
      if (hasTrns) {
        png_set_expand(png);
      } else {
        bits = 24;
      }
      break;
    default:  // RGB with alpha
      break;
  }
  if (bits > 8) png_set_bgr(png);
  if (bits == 2) {
    png_set_packing(png);  // one byte per pixel, 0 to 3, described by the four-entry ramp
    bits = 8;
  }

  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != (std::uint64_t{width} * bits + 7) / 8) png_error(png, "unexpected row size");

  d.dib = AllocatePackedDib(bits, width, height, static_cast<std::uint32_t>(entries)).release();
  if (!d.dib) png_error(png, "picture too large");
  if (palette) {
    RGBQUAD* table = d.dib->ColorTable();
    for (int i = 0; i < entries; ++i) table[i] = {palette[i].blue, palette[i].green, palette[i].red, 0};
  } else if (entries) {
    FillGreyRamp(*d.dib);
  }

  // The picture's top row goes last in the block.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, d.dib->Row(height - 1 - y), nullptr);
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

PackedDibPtr DecodePngToDib(const void* data, std::size_t size) {
  PngDecode d{static_cast<const std::uint8_t*>(data), data ? size : 0};
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorCallback, PngWarningCallback);
  if (!d.png) return nullptr;
  d.info = png_create_info_struct(d.png);
  const bool decoded = d.info && DecodeRows(d);
  png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
  PackedDibPtr dib(d.dib);
  if (!decoded) return nullptr;
  return dib;
}
