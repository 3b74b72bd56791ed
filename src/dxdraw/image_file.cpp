// Pictures from files and archive entries, and the 24-bit BMP writer.
#include <cstring>
#include <memory>
#include <vector>

#include "archive/archive.h"
#include "archive/image_decode.h"
#include "dxdraw/colour_convert.h"
#include "dxdraw/image.h"
#include "foundation/little_endian.h"
#include "foundation/file_util.h"

namespace DxDraw {

namespace {

constexpr std::size_t kFileHeaderSize = 14;

// The bytes of a decoded picture as LoadDIB reads them: header, colour table, rows. With no table,
// a stride of 40 and 5 rows that is 40 + 0 + 200 = 240.
std::size_t PackedDibBytes(const PackedDib& dib) {
  std::uint32_t height = static_cast<std::uint32_t>(dib.header.biHeight < 0 ? -dib.header.biHeight : dib.header.biHeight);
  return sizeof(BITMAPINFOHEADER) + std::size_t{dib.ColorCount()} * sizeof(RGBQUAD) + std::size_t{dib.Stride()} * height;
}

}  // namespace

bool DxImage::Load(IArchive* archive, const char* name) {
  std::unique_ptr<std::uint8_t[]> file;
  std::size_t size = 0;
  if (archive) {
    std::uint32_t entrySize = 0;
    // The loaded bytes belong to file and are freed on return, which is possible because
    // LoadPicture leaves its own copy of the pixels in the image.
    file.reset(LoadFileToMemory(archive, name, nullptr, &entrySize));
    size = entrySize;
  } else {
    file.reset(reinterpret_cast<std::uint8_t*>(LoadFile(name, nullptr, 0, &size)));
  }
  if (!file) return false;
  return LoadPicture(file.get(), size);
}

bool DxImage::LoadPicture(const std::uint8_t* data, std::size_t size) {
  // Four bytes are the least the signature tests below read: the PNG test compares bytes 1 to 3.
  if (!data || size < 4) return false;
  if (data[0] == 'B' && data[1] == 'M') {
    // Rows start where the file header says, after a header of whatever size it declares.
    if (size < kFileHeaderSize + kInfoHeaderBytes) return false;
    std::uint32_t bitsOffset = GetU32(data + 10);
    // The lower bound of 54 leaves LoadDIB a full info header and keeps the subtraction below from
    // wrapping. An offset of 1078 hands it 1064 bytes: 40 of header and 1024 of colour table. An
    // offset equal to size passes here with no row bytes, and LoadDIB then refuses the picture.
    if (bitsOffset < kFileHeaderSize + kInfoHeaderBytes || bitsOffset > size) return false;
    return LoadDIB(data + kFileHeaderSize, bitsOffset - kFileHeaderSize, data + bitsOffset, size - bitsOffset);
  }
  if (std::memcmp(data + 1, "PNG", 3) == 0) {
    PackedDibPtr dib = DecodePngToDib(data, size);
    if (!dib) return false;
    // The rows follow the colour table in the same block, so bits stays null and LoadDIB finds
    // them itself.
    return LoadDIB(reinterpret_cast<const std::uint8_t*>(dib.get()), PackedDibBytes(*dib));
  }
  if (std::memcmp(data, "HBM", 3) == 0 && formatBits_ == 16) return LoadHBM(data, size);
  return false;
}

bool DxImage::SaveBMP(const char* path) {
  if (!created_ || (formatBits_ != 16 && formatBits_ != 32)) return false;
  const int width = Width(), height = AbsHeight();
  // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels and a row of
  // 16. The padding stays 0 from the vector's fill.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  const std::size_t imageBytes = rowBytes * height;
  std::vector<std::uint8_t> out(kFileHeaderSize + kInfoHeaderBytes + imageBytes, 0);

  out[0] = 'B';
  out[1] = 'M';
  PutU32(&out[2], static_cast<std::uint32_t>(out.size()));
  PutU32(&out[10], kFileHeaderSize + kInfoHeaderBytes);
  BITMAPINFOHEADER info{kInfoHeaderBytes, width, 0, 1, 24, 0, 0, 0, 0, 0, 0};
  info.biHeight = header_.biHeight;  // the image's own value: the rows go out in memory order
  WriteInfoHeader(info, &out[kFileHeaderSize]);

  std::uint8_t* row = &out[kFileHeaderSize + kInfoHeaderBytes];
  for (int r = 0; r < height; ++r, row += rowBytes) {
    const std::uint8_t* in = bits_.get() + static_cast<std::size_t>(r) * stride_;
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = row + x * 3;
      // Both forms store blue first, as the file does. The fourth byte of a 32-bit pixel and bit
      // 15 of a 16-bit one are dropped.
      if (formatBits_ == 32) {
        std::memcpy(p, in + x * 4, 3);
      } else {
        unsigned v = GetU16(in + x * 2);
        p[0] = Widen5(v & 31);
        p[1] = Widen5(v >> 5 & 31);
        p[2] = Widen5(v >> 10 & 31);
      }
    }
  }

  std::optional<platform::File> file = CreateFileWrite(path);
  if (!file) return false;
  // The whole file goes out in one write, and a short write counts as failure.
  return file->Write(out.data(), static_cast<std::int64_t>(out.size())) == static_cast<std::int64_t>(out.size());
}

}  // namespace DxDraw
