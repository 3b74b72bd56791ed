/*
 * Encodes pictures given as raw rows into PNG, JPEG, TIFF and BMP files held in strings. The first
 * three go through their libraries, and their writers first check that the pixel data has exactly
 * the size the spec implies, because the rows are then read by pointer with no further check.
 * libpng appends to the string through a callback, libjpeg fills a buffer of its own, and libtiff
 * works on TiffBuffer as if it were a file. The BMP is put together field by field with AppendLe.
 */
#include "support/image_writer.h"

#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace support {

namespace {

// Low byte first: 1078 as 4 bytes is 36 04 00 00 in hex. bytes may be at most 4, the width of
// value.
void AppendLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// Rows start on a byte, so the bits are rounded up: 10 palette pixels of 1 bit take (10 + 7) / 8 =
// 2 bytes, 3 RGB pixels of 16 bits take 18. Grey and palette pictures keep the single channel set
// here.
std::size_t PngRowBytes(const PngSpec& spec) {
  int channels = 1;
  switch (spec.colorType) {
    case PNG_COLOR_TYPE_RGB: channels = 3; break;
    case PNG_COLOR_TYPE_RGB_ALPHA: channels = 4; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: channels = 2; break;
    default: break;
  }
  return (std::size_t{spec.width} * channels * spec.bitDepth + 7) / 8;
}

namespace {

// The libpng calls of WritePng. Only plain data lives here, since a libpng error comes back
// through longjmp; false when libpng refused the picture.
bool EncodePng(const PngSpec& spec, png_colorp palette, int paletteSize, png_color_16p transparent,
               png_bytepp rows, std::string* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Gives 0 when it is set and comes back nonzero when a later libpng call fails, so the calls
  // that may refuse the picture stand below it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(
      png, out,
      [](png_structp p, png_bytep data, png_size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
      },
      nullptr);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (paletteSize) png_set_PLTE(png, info, palette, paletteSize);
  if (!spec.paletteAlpha.empty() || transparent) {
    png_set_tRNS(png, info, spec.paletteAlpha.empty() ? nullptr : spec.paletteAlpha.data(),
                 static_cast<int>(spec.paletteAlpha.size()), transparent);
  }
  // Only stores the row pointers; png_write_png reads the pixels, so they must last until it
  // returns.
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string WritePng(const PngSpec& spec) {
  std::vector<png_color> palette;
  for (const auto& c : spec.palette) palette.push_back({c[0], c[1], c[2]});
  png_color_16 transparent{};
  if (spec.transparentColor) {
    // libpng reads gray for grey pictures and the other three for RGB ones, so the first value
    // goes to both gray and red.
    transparent.gray = (*spec.transparentColor)[0];
    transparent.red = (*spec.transparentColor)[0];
    transparent.green = (*spec.transparentColor)[1];
    transparent.blue = (*spec.transparentColor)[2];
  }
  const std::size_t rowBytes = PngRowBytes(spec);
  if (spec.rows.size() != rowBytes * spec.height) throw std::invalid_argument("PNG fixture rows have the wrong size");
  std::vector<png_bytep> rows(spec.height);
  for (std::uint32_t y = 0; y < spec.height; ++y) rows[y] = const_cast<png_bytep>(spec.rows.data() + y * rowBytes);
  std::string out;
  if (!EncodePng(spec, palette.data(), static_cast<int>(palette.size()), spec.transparentColor ? &transparent : nullptr,
                 rows.data(), &out)) {
    throw std::runtime_error("libpng could not write the fixture");
  }
  return out;
}

std::string SolidPng(std::uint32_t width, std::uint32_t height, std::uint32_t rgb) {
  PngSpec spec;
  spec.width = width;
  spec.height = height;
  const std::size_t pixels = std::size_t{width} * height;
  spec.rows.reserve(pixels * 3);
  // Three bytes a pixel, red first: 0x204060 gives 20 40 60. This has to match the colour type and
  // depth of a default PngSpec, or WritePng throws over the row size.
  for (std::size_t i = 0; i < pixels; ++i)
    spec.rows.insert(spec.rows.end(), {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                       static_cast<std::uint8_t>(rgb)});
  return WritePng(spec);
}

std::string WriteJpeg(const JpegSpec& spec) {
  if (spec.pixels.size() != std::size_t{spec.width} * spec.height * spec.components) {
    throw std::invalid_argument("JPEG fixture pixels have the wrong size");
  }
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  // Starting from null makes libjpeg allocate the memory with malloc, which leaves the freeing to
  // this function.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = spec.width;
  info.image_height = spec.height;
  info.input_components = spec.components;
  // Has to be set before jpeg_set_defaults, which picks the file's colour space from it. Quality
  // and progression come after that call, or the defaults would overwrite them.
  info.in_color_space = spec.components == 1 ? JCS_GRAYSCALE : spec.components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, spec.quality, TRUE);
  if (spec.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(spec.pixels.data() +
                                        std::size_t{info.next_scanline} * spec.width * spec.components);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // buffer and size are final only once jpeg_finish_compress has flushed the last bytes.
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

namespace {

// A file in memory for libtiff. A seek may put position past the end: a write there fills the gap
// with zeros.
struct TiffBuffer {
  std::string bytes;
  std::uint64_t position = 0;
};

tmsize_t TiffBufferRead(thandle_t h, void* data, tmsize_t n) {
  auto* b = static_cast<TiffBuffer*>(h);
  // The bytes left, at most n: of 10 bytes, a read of 4 at position 8 gets 2, and one at position
  // 12 gets none.
  const std::uint64_t count = std::min<std::uint64_t>(n, b->bytes.size() - std::min<std::uint64_t>(b->position, b->bytes.size()));
  std::memcpy(data, b->bytes.data() + b->position, count);
  b->position += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t TiffBufferWrite(thandle_t h, void* data, tmsize_t n) {
  auto* b = static_cast<TiffBuffer*>(h);
  if (b->position + n > b->bytes.size()) b->bytes.resize(b->position + n);
  std::memcpy(b->bytes.data() + b->position, data, n);
  b->position += n;
  return n;
}

toff_t TiffBufferSeek(thandle_t h, toff_t offset, int origin) {
  auto* b = static_cast<TiffBuffer*>(h);
  const std::uint64_t base = origin == SEEK_CUR ? b->position : origin == SEEK_END ? b->bytes.size() : 0;
  // toff_t is unsigned, so a step back wraps around: 4 back from the end of 10 bytes still gives
  // 6.
  b->position = base + offset;
  return b->position;
}

}  // namespace

std::string WriteTiff(const TiffSpec& spec) {
  const std::size_t rowBytes = (std::size_t{spec.width} * spec.samplesPerPixel * spec.bitsPerSample + 7) / 8;
  if (spec.pixels.size() != rowBytes * spec.height) throw std::invalid_argument("TIFF fixture pixels have the wrong size");
  // Declared before tiff, so it is still there when TIFFClose writes to it on the way out of a
  // throw.
  TiffBuffer buffer;
  // Closing writes the directory; on a throw it frees what libtiff holds.
  std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFClientOpen(
      "fixture", "w", &buffer, TiffBufferRead, TiffBufferWrite, TiffBufferSeek, [](thandle_t) { return 0; },
      [](thandle_t h) -> toff_t { return static_cast<TiffBuffer*>(h)->bytes.size(); },
      [](thandle_t, void**, toff_t*) { return 0; }, [](thandle_t, void*, toff_t) {}), TIFFClose);
  if (!tiff) throw std::runtime_error("libtiff could not open the fixture");
  TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, spec.width);
  TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, spec.height);
  TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, spec.samplesPerPixel);
  TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, spec.bitsPerSample);
  TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, spec.photometric);
  TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, spec.rowsPerStrip);
  TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, spec.compression);
  if (spec.photometric == PHOTOMETRIC_RGB && spec.samplesPerPixel == 4) {
    const std::uint16_t extra[] = {spec.extraSample};
    TIFFSetField(tiff.get(), TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  if (spec.compression == COMPRESSION_JPEG && spec.photometric == PHOTOMETRIC_YCBCR)
    TIFFSetField(tiff.get(), TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);  // libjpeg converts and subsamples
  if (!spec.colorMap.empty()) {
    // The map is three planes one after the other, red, green and blue: 768 values make 256
    // entries each, starting at 0, 256 and 512.
    const std::size_t entries = spec.colorMap.size() / 3;
    TIFFSetField(tiff.get(), TIFFTAG_COLORMAP, spec.colorMap.data(), spec.colorMap.data() + entries,
                 spec.colorMap.data() + 2 * entries);
  }
  std::vector<std::uint8_t> row(rowBytes);
  for (std::uint32_t y = 0; y < spec.height; ++y) {
    // libtiff takes a non-const row and may change it while encoding, so it gets a copy.
    std::memcpy(row.data(), spec.pixels.data() + y * rowBytes, rowBytes);
    if (TIFFWriteScanline(tiff.get(), row.data(), y, 0) < 0) throw std::runtime_error("libtiff could not write a row");
  }
  // Closed by hand, since the return value would otherwise be copied before the directory is
  // written.
  tiff.reset();
  return buffer.bytes;
}

std::string WriteBmp(std::int32_t width, std::int32_t height, std::uint16_t bits,
                     const std::vector<std::uint8_t>& colorTable, const std::vector<std::uint8_t>& rows) {
  // Two headers and the colour table come before the pixels: with 256 colours of 4 bytes, 14 + 40
  // + 1024 = 1078.
  const std::uint32_t bitsOffset = 14 + 40 + static_cast<std::uint32_t>(colorTable.size());
  std::string out = "BM";
  AppendLe(out, bitsOffset + static_cast<std::uint32_t>(rows.size()), 4);
  AppendLe(out, 0, 4);
  AppendLe(out, bitsOffset, 4);
  AppendLe(out, 40, 4);
  AppendLe(out, static_cast<std::uint32_t>(width), 4);
  // A negative height keeps its bits through the cast and marks rows stored top first. The rows go
  // in as given, so the caller supplies that order and the padding to 4 bytes.
  AppendLe(out, static_cast<std::uint32_t>(height), 4);
  AppendLe(out, 1, 2);
  AppendLe(out, bits, 2);
  AppendLe(out, 0, 4);  // uncompressed
  AppendLe(out, static_cast<std::uint32_t>(rows.size()), 4);
  AppendLe(out, 0, 4);
  AppendLe(out, 0, 4);
  AppendLe(out, static_cast<std::uint32_t>(colorTable.size() / 4), 4);
  AppendLe(out, 0, 4);
  out.append(colorTable.begin(), colorTable.end());
  out.append(rows.begin(), rows.end());
  return out;
}

}  // namespace support
