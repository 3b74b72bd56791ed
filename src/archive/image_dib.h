// The in-memory picture form every decoder produces, and the functions for BMP file images,
// which are used as they are stored.
//
// PackedDib: one block holding a BITMAPINFOHEADER (positive height: rows stored bottom-up), the
// colour table (biClrUsed entries, or 2, 16 or 256 for 1, 4 and 8 bits when that is 0; none for
// 24 and 32 bits) and the rows, each padded with zeros to ((bits * width + 31) / 32) * 4 bytes.
// 24-bit pixels are blue, green, red; 32-bit pixels blue, green, red, alpha (255 opaque).
// A pixel index at or past the colour count has no table entry; readers treat it as black.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

// The Windows structure of 40 bytes, in memory order (the layout of the file and of the block).
struct BITMAPINFOHEADER {
  std::uint32_t biSize;
  std::int32_t biWidth;
  std::int32_t biHeight;
  std::uint16_t biPlanes;
  std::uint16_t biBitCount;
  std::uint32_t biCompression;
  std::uint32_t biSizeImage;
  std::int32_t biXPelsPerMeter;
  std::int32_t biYPelsPerMeter;
  std::uint32_t biClrUsed;
  std::uint32_t biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

inline constexpr std::uint32_t kInfoHeaderBytes = 40;

// The header as stored in files, little-endian at any alignment.
BITMAPINFOHEADER ReadInfoHeader(const std::uint8_t* in);
void WriteInfoHeader(const BITMAPINFOHEADER& header, std::uint8_t* out);

struct RGBQUAD {
  std::uint8_t rgbBlue;
  std::uint8_t rgbGreen;
  std::uint8_t rgbRed;
  std::uint8_t rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

// Bytes of a row of bits-per-pixel pixels, rounded up to 4 bytes (64-bit: never overflows).
constexpr std::uint64_t DibStride(std::uint64_t bits, std::uint64_t width) { return (bits * width + 31) / 32 * 4; }

// The largest block a decoder allocates; larger pictures are refused.
constexpr std::uint64_t kMaxDibBytes = std::uint64_t{256} << 20;

// A validated description of a picture in memory: a PackedDib or a BMP file image.
struct DibView {
  BITMAPINFOHEADER header;      // a copy (the header of a file image is not aligned)
  const RGBQUAD* colorTable;    // colorCount entries (null when there are none)
  std::uint32_t colorCount;
  const std::uint8_t* bits;     // the bottom row first, unless biHeight is negative
  std::uint32_t bitsOffset;     // from the start of the image
  std::uint32_t stride;         // bytes per row
  std::uint32_t imageBytes;     // |height| * stride, all inside the image
};

struct PackedDib {
  BITMAPINFOHEADER header;  // followed by the colour table and the rows

  std::uint32_t ColorCount() const;
  std::uint32_t Stride() const { return static_cast<std::uint32_t>(DibStride(header.biBitCount, header.biWidth)); }
  RGBQUAD* ColorTable() { return reinterpret_cast<RGBQUAD*>(this + 1); }
  const RGBQUAD* ColorTable() const { return reinterpret_cast<const RGBQUAD*>(this + 1); }
  std::uint8_t* Bits() { return reinterpret_cast<std::uint8_t*>(ColorTable() + ColorCount()); }
  const std::uint8_t* Bits() const { return reinterpret_cast<const std::uint8_t*>(ColorTable() + ColorCount()); }
  // Row y counted from the bottom of the picture.
  std::uint8_t* Row(std::uint32_t y) { return Bits() + std::size_t{y} * Stride(); }
  DibView View() const;
};

// Blocks come from malloc and go back to free.
struct PackedDibFree {
  void operator()(PackedDib* dib) const { std::free(dib); }
};
using PackedDibPtr = std::unique_ptr<PackedDib, PackedDibFree>;

// Bytes of a PackedDib of that form (header, colorCount table entries, padded rows), or 0 when
// AllocatePackedDib would refuse it.
std::uint64_t PackedDibBytes(int bits, std::int64_t width, std::int64_t height, std::uint32_t colorCount);

// A zeroed PackedDib with the header filled (size 40, one plane, compression 0) and room for
// colorCount table entries (biClrUsed = colorCount, or 2^bits up to 8 bits when that is 0).
// Null when width or height is not positive, bits is not 1, 4, 8, 24 or 32, or the block would
// exceed kMaxDibBytes.
PackedDibPtr AllocatePackedDib(int bits, std::int64_t width, std::int64_t height, std::uint32_t colorCount);

// A zeroed PackedDib of bits rounded up to 1, 4, 8, 24 or 32, with image size
// bits * width * height / 8 and a resolution of 2834 pixels per metre; null on failure.
PackedDibPtr CreateDib(int bits, std::int64_t height, std::int64_t width);

// Fills the whole colour table with the grey ramp of its entries: entry i = i * 255 / (entries -
// 1) in blue, green and red, or 255 minus that when inverted.
void FillGreyRamp(PackedDib& dib, bool inverted = false);

// Bytes of the colour table of a 40-byte header: 4 * biClrUsed when that is not 0, else 8, 64
// or 1024 for 1, 4 or 8 bits, else 0.
std::uint64_t DibColorTableSize(const BITMAPINFOHEADER& header);

// A BMP file image ("BM", file size, two reserved words, the offset of the bits, then the
// header, colour table and bits): the header and where its parts lie, or nullopt when the file
// is malformed: shorter than its parts, an older 12-byte core header or another header size
// below 40, a bit count other than 1, 4, 8, 16, 24 or 32, a compressed picture, more table
// entries than the bit count indexes, or bits that do not fit between the table and the end.
std::optional<DibView> DibGetInfo(const void* file, std::size_t size);

// The pixels of a packed DIB or a BMP file image: every leading 14-byte "BM" header is passed
// over; for 16, 24 and 32 bits the pixels follow the 40-byte header directly, otherwise its
// colour table. Null when the header is not 40 bytes or the table and rows do not fit in size.
const std::uint8_t* DibGetBits(const void* image, std::size_t size);
