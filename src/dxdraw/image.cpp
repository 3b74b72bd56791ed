/*
 * Holds a picture as a bitmap header, a grey colour table at 8 bits or fewer, and a block of rows,
 * and lends out one counted drawing context. A successful Create has to come first: until then
 * Plane is empty and GetDC returns null.
 */
#include "dxdraw/image.h"

#include <cstring>

#include "dxdraw/image_dc.h"

namespace DxDraw {

namespace {

// Larger pictures than this are refused rather than allocated: no picture of the game comes near.
constexpr std::int64_t kMaxImageBytes = std::int64_t{64} << 20;
constexpr int kMaxSide = 32767;

}  // namespace

DxImage::DxImage(int bitCount) : formatBits_(bitCount) {}

DxImage::~DxImage() = default;

bool DxImage::Create(int width, int height) {
  // Everything is reset before the checks, so a refused size leaves the image uncreated rather
  // than with its old picture.
  header_ = BITMAPINFOHEADER{kInfoHeaderBytes, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  colourTable_.clear();
  bits_.reset();
  stride_ = 0;
  created_ = false;

  if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return false;
  int absHeight = height < 0 ? -height : height;
  // Rows are padded to 4 bytes: 3 pixels at 24 bits take 9 bytes, so the stride is 12.
  int stride = ((width * formatBits_) / 8 + 3) & ~3;
  if (static_cast<std::int64_t>(stride) * absHeight > kMaxImageBytes) return false;

  header_.biWidth = width;
  header_.biHeight = height;
  header_.biBitCount = static_cast<std::uint16_t>(formatBits_);
  if (formatBits_ <= 8) {
    int entries = 1 << formatBits_;
    // At 1, 4 and 8 bits the step spreads the indices over 0 to 255: entry 5 of 16 becomes 85.
    int step = formatBits_ == 1 ? 255 : formatBits_ == 4 ? 17 : 1;
    colourTable_.resize(entries);
    for (int i = 0; i < entries; ++i) {
      std::uint32_t grey = static_cast<std::uint32_t>(i * step);
      colourTable_[i] = grey | grey << 8 | grey << 16;
    }
  }
  stride_ = stride;
  bits_ = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(stride) * absHeight);
  created_ = true;
  return true;
}

std::uint8_t* DxImage::PixelAddress(int x, int y) const {
  // A positive height stores the bottom row first: in a picture 100 high, y 0 is row 99.
  int row = header_.biHeight < 0 ? y : AbsHeight() - 1 - y;
  return bits_.get() + static_cast<std::ptrdiff_t>(row) * stride_ + static_cast<std::ptrdiff_t>(x) * (formatBits_ / 8);
}

PixelPlane DxImage::Plane() const {
  if (!created_) return PixelPlane{};
  return PixelPlane{PixelAddress(0, 0), Pitch(), Width(), AbsHeight(), formatBits_};
}

// Callers share one context; the ReleaseDC that brings the count to 0 destroys it, and pointers
// from GetDC end with it.
ImageDC* DxImage::GetDC() {
  if (!created_) return nullptr;
  if (!dc_) dc_ = std::make_unique<ImageDC>(this);
  ++dcUses_;
  return dc_.get();
}

int DxImage::ReleaseDC() {
  if (!dc_) return 0;
  if (--dcUses_ <= 0) {
    dcUses_ = 0;
    dc_.reset();
  }
  return dcUses_;
}

platform::PixelTarget ImageDC::Target() const {
  if (!image->IsCreated()) return platform::PixelTarget{};
  return platform::PixelTarget{image->PixelAddress(0, 0), image->Width(), image->AbsHeight(), image->Pitch(),
                               image->FormatBits()};
}

}  // namespace DxDraw
