// Pictures into images: packed DIBs (BMP files and decoded PNGs) and the 16-bit HBM record.
// Every size in a file is checked against the bytes that are really there.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "dxdraw/colour_convert.h"
#include "dxdraw/image.h"
#include "foundation/little_endian.h"

namespace DxDraw {

namespace {

constexpr std::uint32_t BI_RGB = 0;

// The source pixel at column x of a row, as (B, G, R, alpha) with alpha 255 for the forms without one.
struct SourceRow {
  const std::uint8_t* bytes;
  int bitCount;
  const std::uint32_t* palette;  // RGBQUADs as read from the file
  std::uint32_t paletteSize;

  // An index past the table has no entry and reads as black.
  void Pixel(int x, std::uint8_t bgra[4]) const {
    std::uint32_t quad;
    switch (bitCount) {
      case 1:
      case 4:
      case 8: {
        int perByte = 8 / bitCount;
        int shift = 8 - bitCount * (1 + x % perByte);
        std::uint32_t index = (bytes[x / perByte] >> shift) & ((1u << bitCount) - 1);
        quad = index < paletteSize ? palette[index] : 0;
        break;
      }
      case 24:
        quad = std::uint32_t{bytes[x * 3]} | std::uint32_t{bytes[x * 3 + 1]} << 8 | std::uint32_t{bytes[x * 3 + 2]} << 16;
        break;
      default:  // 32
        std::memcpy(bgra, bytes + x * 4, 4);
        return;
    }
    bgra[0] = static_cast<std::uint8_t>(quad);
    bgra[1] = static_cast<std::uint8_t>(quad >> 8);
    bgra[2] = static_cast<std::uint8_t>(quad >> 16);
    bgra[3] = 255;
  }
};

}  // namespace

bool DxImage::LoadDIB(const std::uint8_t* dib, std::size_t size, const std::uint8_t* bits, std::size_t bitsSize) {
  if (formatBits_ != 16 && formatBits_ != 32) return false;
  if (!dib || size < kInfoHeaderBytes) return false;
  BITMAPINFOHEADER h = ReadInfoHeader(dib);
  // V4 and V5 headers are longer; the colour table follows the header at its own size.
  if (h.biSize < kInfoHeaderBytes || h.biSize > size) return false;
  if (h.biCompression != BI_RGB) return false;
  int bitCount = h.biBitCount;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return false;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
  bool topDown = h.biHeight < 0;
  int height = topDown ? -h.biHeight : h.biHeight;

  // The table holds biClrUsed entries (or 2, 16, 256 when that is 0); only as many as the bit
  // count can index are read.
  std::size_t tableOffset = h.biSize;
  std::uint64_t stored = h.biClrUsed ? h.biClrUsed : bitCount <= 8 ? (1u << bitCount) : 0;
  std::uint64_t tableBytes = stored * 4;
  if (tableBytes > size - tableOffset) return false;
  std::uint64_t entries = bitCount <= 8 ? std::min<std::uint64_t>(stored, 1u << bitCount) : 0;
  if (!bits) {
    bits = dib + tableOffset + tableBytes;
    bitsSize = size - tableOffset - static_cast<std::size_t>(tableBytes);
  }
  std::uint64_t stride = (std::uint64_t{static_cast<std::uint32_t>(bitCount)} * static_cast<std::uint32_t>(h.biWidth) + 31) / 32 * 4;
  if (static_cast<std::uint64_t>(height) > bitsSize / stride) return false;

  std::vector<std::uint32_t> palette(static_cast<std::size_t>(entries));
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = GetU32(dib + tableOffset + i * 4);

  if (!Create(h.biWidth, height)) return false;
  for (int y = 0; y < height; ++y) {
    // Bottom-up sources keep the top picture row last in memory.
    const std::uint8_t* in = bits + stride * static_cast<std::uint64_t>(topDown ? y : height - 1 - y);
    std::uint8_t* out = PixelAddress(0, y);
    if (bitCount == 16 && formatBits_ == 16) {
      std::memcpy(out, in, static_cast<std::size_t>(h.biWidth) * 2);
      continue;
    }
    SourceRow row{in, bitCount, palette.data(), static_cast<std::uint32_t>(palette.size())};
    for (int x = 0; x < h.biWidth; ++x) {
      std::uint8_t bgra[4];
      if (bitCount == 16) {
        unsigned v = GetU16(in + x * 2);
        bgra[0] = Widen5(v & 31);
        bgra[1] = Widen5(v >> 5 & 31);
        bgra[2] = Widen5(v >> 10 & 31);
        bgra[3] = (v & 0x8000) ? 0 : 255;
      } else {
        row.Pixel(x, bgra);
      }
      if (formatBits_ == 16) {
        std::uint16_t v = To555(bgra[0], bgra[1], bgra[2]);
        if (bitCount == 32 && bgra[3] == 0) v |= 0x8000;
        PutU16(out + x * 2, v);
      } else {
        out[x * 4 + 0] = bgra[0];
        out[x * 4 + 1] = bgra[1];
        out[x * 4 + 2] = bgra[2];
        out[x * 4 + 3] = static_cast<std::uint8_t>(255 - bgra[3]);
      }
    }
  }
  return true;
}

bool DxImage::LoadHBM(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint32_t kCompressed = 0x10, kBottomUp = 0x20;
  if (formatBits_ != 16 || size < 16 || std::memcmp(data, "HBM", 3) != 0) return false;
  std::uint32_t width = GetU32(data + 4), height = GetU32(data + 8), recordFlags = GetU32(data + 12);
  if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return false;
  if (!Create(static_cast<int>(width), static_cast<int>(height))) return false;
  std::size_t total = ImageBytes();
  std::uint8_t* pixels = Bits();

  if (recordFlags & kCompressed) {
    if (size < 20) return false;
    std::uint32_t packed = GetU32(data + 16);
    if (packed > size - 20) return false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(data + 20);
    stream.avail_in = packed;
    stream.next_out = pixels;
    stream.avail_out = static_cast<uInt>(total);
    int result;
    do {
      result = inflate(&stream, Z_NO_FLUSH);
    } while (result == Z_OK);
    bool complete = result == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    if (!complete) return false;
  } else {
    if (size - 16 < total) return false;
    std::memcpy(pixels, data + 16, total);
  }
  // This image is bottom-up; a top-down record is turned over.
  if (!(recordFlags & kBottomUp)) {
    std::vector<std::uint8_t> swap(static_cast<std::size_t>(Stride()));
    for (int top = 0, bottom = AbsHeight() - 1; top < bottom; ++top, --bottom) {
      std::uint8_t* a = pixels + static_cast<std::size_t>(top) * Stride();
      std::uint8_t* b = pixels + static_cast<std::size_t>(bottom) * Stride();
      std::memcpy(swap.data(), a, swap.size());
      std::memcpy(a, b, swap.size());
      std::memcpy(b, swap.data(), swap.size());
    }
  }
  return true;
}

}  // namespace DxDraw
