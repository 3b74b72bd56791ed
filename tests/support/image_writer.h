// Picture fixtures made with each library's own writer (PNG through libpng, JPEG through
// libjpeg, TIFF through libtiff) and BMP files by hand. Pixels are given top row first, packed
// as each format stores them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace support {

struct PngSpec {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  int colorType = 2;  // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  std::vector<std::uint8_t> rows;                      // PngRowBytes each
  std::vector<std::array<std::uint8_t, 3>> palette;     // red, green, blue
  std::vector<std::uint8_t> paletteAlpha;               // tRNS of a palette picture
  std::optional<std::array<std::uint16_t, 3>> transparentColor;  // tRNS: grey (first) or RGB
  bool interlaced = false;
};
std::size_t PngRowBytes(const PngSpec& spec);
std::string WritePng(const PngSpec& spec);
// A PNG of width × height pixels of one opaque colour 0xRRGGBB.
std::string SolidPng(std::uint32_t width, std::uint32_t height, std::uint32_t rgb);

struct JpegSpec {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  int components = 3;  // 1 grey, 3 RGB, 4 CMYK
  std::vector<std::uint8_t> pixels;
  int quality = 100;
  bool progressive = false;
};
std::string WriteJpeg(const JpegSpec& spec);

struct TiffSpec {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  std::uint16_t samplesPerPixel = 3;
  std::uint16_t bitsPerSample = 8;
  std::uint16_t photometric = 2;  // PHOTOMETRIC_*
  std::uint32_t rowsPerStrip = 1;
  std::vector<std::uint8_t> pixels;     // rows of (width * samples * bits + 7) / 8 bytes
  std::vector<std::uint16_t> colorMap;  // red, then green, then blue maps of 2^bits entries
  std::uint16_t compression = 1;        // COMPRESSION_*; JPEG with PHOTOMETRIC_YCBCR takes RGB pixels
  std::uint16_t extraSample = 2;        // EXTRASAMPLE_* of the fourth sample of an RGB picture
};
std::string WriteTiff(const TiffSpec& spec);

// A BMP file: the 14-byte file header (bits right after the table), a 40-byte header, the
// colour table (blue, green, red, 0 per entry) and rows given bottom row first, already padded.
std::string WriteBmp(std::int32_t width, std::int32_t height, std::uint16_t bits,
                     const std::vector<std::uint8_t>& colorTable, const std::vector<std::uint8_t>& rows);

}  // namespace support
