// Pictures in plain pixel memory laid out as a DIB section: a 40-byte BITMAPINFOHEADER, an optional
// grey colour table, and rows whose order the header's height sign sets (positive: bottom-up).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "archive/image_dib.h"
#include "pixel/blit_dispatch.h"

struct IArchive;

namespace DxDraw {

struct ImageDC;

// The fields of a BITMAPINFOHEADER, kept apart from its little-endian byte form.

class DxImage {
 public:
  // bitCount: 8 (the glyph scratch image), 16 or 32.
  explicit DxImage(int bitCount);
  virtual ~DxImage();
  DxImage(const DxImage&) = delete;
  DxImage& operator=(const DxImage&) = delete;

  // A zeroed picture of width × |height| (negative height: top-down rows) with the grey colour
  // table for 8 bits. False for sizes that are not positive or too large to hold.
  virtual bool Create(int width, int height);
  // Converts a packed DIB into a bottom-up picture of this image's bit count (16 or 32). dib
  // points at the BITMAPINFOHEADER and holds size bytes (header, colour table and, when bits is
  // null, the rows); bits and bitsSize give the rows elsewhere. Every size is checked against the
  // bytes given; malformed or unsupported forms give false.
  virtual bool LoadDIB(const std::uint8_t* dib, std::size_t size, const std::uint8_t* bits = nullptr,
                       std::size_t bitsSize = 0);
  // A BMP, PNG or (into a 16-bit image) HBM file, from the archive or, without one, from a file.
  virtual bool Load(IArchive* archive, const char* name);
  // A 24-bit BMP file of the picture.
  virtual bool SaveBMP(const char* path);
  // The drawing context bound to this image; each call adds a use. Null before Create.
  virtual ImageDC* GetDC();
  // One use less (the context goes at 0); the uses left.
  virtual int ReleaseDC();

  // A whole BMP, PNG or HBM file held in memory, told apart by its first bytes.
  bool LoadPicture(const std::uint8_t* data, std::size_t size);
  // The HBM picture record into this 16-bit image.
  bool LoadHBM(const std::uint8_t* data, std::size_t size);

  // 0 without a header.
  int Width() const { return header_.biWidth; }
  int Height() const { return header_.biHeight; }  // signed: negative for top-down rows
  int AbsHeight() const { return header_.biHeight < 0 ? -header_.biHeight : header_.biHeight; }
  int BitCount() const { return created_ ? header_.biBitCount : 0; }
  bool IsCreated() const { return created_; }
  // ((width × bits) / 8 + 3) & ~3.
  int Stride() const { return stride_; }
  // +stride for top-down rows, -stride for bottom-up ones: adding it moves one row down.
  std::ptrdiff_t Pitch() const { return header_.biHeight < 0 ? stride_ : -static_cast<std::ptrdiff_t>(stride_); }
  std::uint8_t* Bits() { return bits_.get(); }
  const std::uint8_t* Bits() const { return bits_.get(); }
  std::size_t ImageBytes() const { return static_cast<std::size_t>(stride_) * AbsHeight(); }
  // Column x of picture row y, counted from the top, for either row order.
  std::uint8_t* PixelAddress(int x, int y) const;
  PixelPlane Plane() const;

  const BITMAPINFOHEADER& Header() const { return header_; }
  // The 40-byte header as stored in files (save thumbnails copy it).
  void GetHeaderBytes(std::uint8_t out[kInfoHeaderBytes]) const { WriteInfoHeader(header_, out); }
  // 2, 16 or 256 RGBQUADs for 1, 4 and 8 bits; empty otherwise.
  const std::vector<std::uint32_t>& ColourTable() const { return colourTable_; }

  // The bit count fixed by the constructor.
  int FormatBits() const { return formatBits_; }

 private:
  int formatBits_;
  bool created_ = false;
  BITMAPINFOHEADER header_{};
  std::vector<std::uint32_t> colourTable_;
  std::unique_ptr<std::uint8_t[]> bits_;
  int stride_ = 0;
  std::unique_ptr<ImageDC> dc_;
  int dcUses_ = 0;
};

}  // namespace DxDraw
