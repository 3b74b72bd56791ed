#include "dxdraw/image.h"

#include <cstring>

#include "dxdraw/image_dc.h"
#include "foundation/little_endian.h"

namespace DxDraw {

namespace {

// Larger pictures than this are refused rather than allocated: no picture of the game comes near.
constexpr std::int64_t kMaxImageBytes = std::int64_t{64} << 20;
constexpr int kMaxSide = 32767;

}  // namespace

void BitmapHeader::Write(std::uint8_t out[kSize]) const {
  PutU32(out + 0, size);
  PutU32(out + 4, static_cast<std::uint32_t>(width));
  PutU32(out + 8, static_cast<std::uint32_t>(height));
  PutU16(out + 12, planes);
  PutU16(out + 14, bitCount);
  PutU32(out + 16, compression);
  PutU32(out + 20, sizeImage);
  PutU32(out + 24, static_cast<std::uint32_t>(xPelsPerMeter));
  PutU32(out + 28, static_cast<std::uint32_t>(yPelsPerMeter));
  PutU32(out + 32, clrUsed);
  PutU32(out + 36, clrImportant);
}

BitmapHeader BitmapHeader::Read(const std::uint8_t in[kSize]) {
  BitmapHeader h;
  h.size = GetU32(in + 0);
  h.width = static_cast<std::int32_t>(GetU32(in + 4));
  h.height = static_cast<std::int32_t>(GetU32(in + 8));
  h.planes = GetU16(in + 12);
  h.bitCount = GetU16(in + 14);
  h.compression = GetU32(in + 16);
  h.sizeImage = GetU32(in + 20);
  h.xPelsPerMeter = static_cast<std::int32_t>(GetU32(in + 24));
  h.yPelsPerMeter = static_cast<std::int32_t>(GetU32(in + 28));
  h.clrUsed = GetU32(in + 32);
  h.clrImportant = GetU32(in + 36);
  return h;
}

DxImage::DxImage(int bitCount) : formatBits_(bitCount) {}

DxImage::~DxImage() = default;

bool DxImage::Create(int width, int height) {
  header_ = BitmapHeader{};
  colourTable_.clear();
  bits_.reset();
  stride_ = 0;
  created_ = false;

  if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return false;
  int absHeight = height < 0 ? -height : height;
  int stride = ((width * formatBits_) / 8 + 3) & ~3;
  if (static_cast<std::int64_t>(stride) * absHeight > kMaxImageBytes) return false;

  header_.width = width;
  header_.height = height;
  header_.bitCount = static_cast<std::uint16_t>(formatBits_);
  if (formatBits_ <= 8) {
    int entries = 1 << formatBits_;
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
  int row = header_.height < 0 ? y : AbsHeight() - 1 - y;
  return bits_.get() + static_cast<std::ptrdiff_t>(row) * stride_ + static_cast<std::ptrdiff_t>(x) * (formatBits_ / 8);
}

PixelPlane DxImage::Plane() const {
  if (!created_) return PixelPlane{};
  return PixelPlane{PixelAddress(0, 0), Pitch(), Width(), AbsHeight(), formatBits_};
}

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
