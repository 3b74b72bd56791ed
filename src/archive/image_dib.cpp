/*
 * Builds pictures as single blocks of header, colour table and rows, and locates the same parts
 * inside BMP bytes owned by the caller. Creation goes through PackedDibBytes, which refuses bad
 * shapes before anything is allocated. The reading functions compute offsets in 64 bits and
 * compare them with the given size before returning pointers, which stay valid only as long as the
 * caller's buffer.
 */
#include "archive/image_dib.h"

#include <cstring>
#include <new>

#include "foundation/little_endian.h"

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

bool IsDibBitCount(unsigned bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The height is widened before it is negated, so -5 gives 5 and even -2147483648 gives 2147483648,
// which a 32-bit negation could not hold.
std::uint64_t RowCount(const BITMAPINFOHEADER& h) {
  return h.biHeight < 0 ? std::uint64_t{0} - static_cast<std::int64_t>(h.biHeight) : h.biHeight;
}

// The table entries of a new block: 2^bits up to 8 bits when none are asked for.
std::uint32_t TableEntries(int bits, std::uint32_t colorCount) {
  return bits <= 8 && colorCount == 0 ? 1u << bits : colorCount;
}

}  // namespace

BITMAPINFOHEADER ReadInfoHeader(const std::uint8_t* p) {
  BITMAPINFOHEADER h;
  h.biSize = GetU32(p);
  h.biWidth = static_cast<std::int32_t>(GetU32(p + 4));
  h.biHeight = static_cast<std::int32_t>(GetU32(p + 8));
  h.biPlanes = GetU16(p + 12);
  h.biBitCount = GetU16(p + 14);
  h.biCompression = GetU32(p + 16);
  h.biSizeImage = GetU32(p + 20);
  h.biXPelsPerMeter = static_cast<std::int32_t>(GetU32(p + 24));
  h.biYPelsPerMeter = static_cast<std::int32_t>(GetU32(p + 28));
  h.biClrUsed = GetU32(p + 32);
  h.biClrImportant = GetU32(p + 36);
  return h;
}

void WriteInfoHeader(const BITMAPINFOHEADER& h, std::uint8_t* out) {
  PutU32(out + 0, h.biSize);
  PutU32(out + 4, static_cast<std::uint32_t>(h.biWidth));
  PutU32(out + 8, static_cast<std::uint32_t>(h.biHeight));
  PutU16(out + 12, h.biPlanes);
  PutU16(out + 14, h.biBitCount);
  PutU32(out + 16, h.biCompression);
  PutU32(out + 20, h.biSizeImage);
  PutU32(out + 24, static_cast<std::uint32_t>(h.biXPelsPerMeter));
  PutU32(out + 28, static_cast<std::uint32_t>(h.biYPelsPerMeter));
  PutU32(out + 32, h.biClrUsed);
  PutU32(out + 36, h.biClrImportant);
}

// Bits() starts after this many entries, so a change to biClrUsed or biBitCount that alters the
// count also moves where the rows are looked for.
std::uint32_t PackedDib::ColorCount() const {
  if (header.biClrUsed != 0) return header.biClrUsed;
  return header.biBitCount <= 8 ? 1u << header.biBitCount : 0;
}

DibView PackedDib::View() const {
  DibView view;
  view.header = header;
  view.colorCount = ColorCount();
  view.colorTable = view.colorCount ? ColorTable() : nullptr;
  view.bits = Bits();
  // Counted from the block's own start: a 4-bit picture with an implied table has its rows at 40 +
  // 16 * 4 = 104.
  view.bitsOffset = static_cast<std::uint32_t>(view.bits - reinterpret_cast<const std::uint8_t*>(this));
  view.stride = Stride();
  view.imageBytes = static_cast<std::uint32_t>(RowCount(header) * view.stride);
  return view;
}

std::uint64_t PackedDibBytes(int bits, std::int64_t width, std::int64_t height, std::uint32_t colorCount) {
  // The upper limits keep both values within the signed 32-bit header fields that
  // AllocatePackedDib stores them in.
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return 0;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return 0;
  colorCount = TableEntries(bits, colorCount);
  if (bits > 8 && colorCount != 0) return 0;
  if (bits <= 8 && colorCount > (1u << bits)) return 0;
  // Both factors are below 2^34 and 2^31: the product cannot overflow.
  const std::uint64_t total = sizeof(BITMAPINFOHEADER) + std::uint64_t{colorCount} * 4 +
                              DibStride(bits, static_cast<std::uint64_t>(width)) * static_cast<std::uint64_t>(height);
  // For 24 bits, 3 by 2 pixels, the stride is (72 + 31) / 32 * 4 = 12 and the total 40 + 0 + 2 *
  // 12 = 64 bytes.
  return total > kMaxDibBytes ? 0 : total;
}

PackedDibPtr AllocatePackedDib(int bits, std::int64_t width, std::int64_t height, std::uint32_t colorCount) {
  const std::uint64_t total = PackedDibBytes(bits, width, height, colorCount);
  if (total == 0) return nullptr;
  colorCount = TableEntries(bits, colorCount);
  // The zeroed block supplies the row padding and an all-black table, so decoders need to write
  // only real pixels and colours. It must come from the malloc family because PackedDibFree calls
  // free.
  void* block = std::calloc(1, total);
  if (!block) return nullptr;
  PackedDib* dib = new (block) PackedDib{};
  dib->header.biSize = kInfoHeaderBytes;
  dib->header.biWidth = static_cast<std::int32_t>(width);
  dib->header.biHeight = static_cast<std::int32_t>(height);
  dib->header.biPlanes = 1;
  dib->header.biBitCount = static_cast<std::uint16_t>(bits);
  dib->header.biCompression = kBiRgb;
  dib->header.biClrUsed = colorCount;
  return PackedDibPtr(dib);
}

// Height comes before width here, the reverse of AllocatePackedDib, and swapped arguments would
// compile silently.
PackedDibPtr CreateDib(int bits, std::int64_t height, std::int64_t width) {
  // Thus 2 becomes 4, 5 becomes 8 and 16 becomes 24; values below 1 become 1 and those above 32
  // become 32.
  const int rounded = bits < 2 ? 1 : bits < 5 ? 4 : bits <= 8 ? 8 : bits <= 24 ? 24 : 32;
  PackedDibPtr dib = AllocatePackedDib(rounded, width, height, 0);
  if (!dib) return nullptr;
  // Clearing the field does not move the rows, because ColorCount derives the same number from the
  // bit count.
  dib->header.biClrUsed = 0;  // the table has 2^bits entries, implied
  // Row padding is not included: 3 by 2 pixels at 24 bits give 18, while the rows occupy 24 bytes.
  // Use View().imageBytes for the real extent.
  dib->header.biSizeImage = static_cast<std::uint32_t>(std::uint64_t{static_cast<std::uint32_t>(rounded)} *
                                                       static_cast<std::uint64_t>(width) *
                                                       static_cast<std::uint64_t>(height) / 8);
  dib->header.biXPelsPerMeter = 2834;
  dib->header.biYPelsPerMeter = 2834;
  return dib;
}

void FillGreyRamp(PackedDib& dib, bool inverted) {
  const std::uint32_t entries = dib.ColorCount();
  RGBQUAD* table = dib.ColorTable();
  for (std::uint32_t i = 0; i < entries; ++i) {
    // Four entries become 0, 85, 170 and 255. A single entry gets 0, which avoids dividing by
    // zero.
    auto v = static_cast<std::uint8_t>(entries > 1 ? i * 255 / (entries - 1) : 0);
    if (inverted) v = static_cast<std::uint8_t>(255 - v);
    table[i] = {v, v, v, 0};
  }
}

std::uint64_t DibColorTableSize(const BITMAPINFOHEADER& header) {
  if (header.biClrUsed != 0) return std::uint64_t{4} * header.biClrUsed;
  switch (header.biBitCount) {
    case 1: return 8;
    case 4: return 64;
    case 8: return 1024;
    default: return 0;
  }
}

std::optional<DibView> DibGetInfo(const void* file, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(file);
  // The size test comes first, so the signature, the offset and the 40 header bytes can be read
  // without passing the end.
  if (!bytes || size < kFileHeaderBytes + kInfoHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  const std::uint32_t bitsOffset = GetU32(bytes + 10);
  DibView view;
  view.header = ReadInfoHeader(bytes + kFileHeaderBytes);
  const BITMAPINFOHEADER& h = view.header;
  // A negative height is accepted and means rows stored top-down. The width must be positive
  // before it is converted to unsigned for the stride.
  if (h.biSize < kInfoHeaderBytes || h.biWidth <= 0 || h.biHeight == 0 || !IsDibBitCount(h.biBitCount)) {
    return std::nullopt;
  }
  // Bit fields are accepted at 16 and 32 bits only; any other compression value is refused.
  if (h.biCompression != kBiRgb && !(h.biCompression == kBiBitfields && (h.biBitCount == 16 || h.biBitCount == 32))) {
    return std::nullopt;
  }
  if (h.biBitCount <= 8 && h.biClrUsed > (1u << h.biBitCount)) return std::nullopt;
  const std::uint64_t tableOffset = kFileHeaderBytes + std::uint64_t{h.biSize};
  const std::uint64_t tableBytes = DibColorTableSize(h);
  const std::uint64_t stride = DibStride(h.biBitCount, static_cast<std::uint64_t>(h.biWidth));
  // The largest case, a stride of 2^33 - 4 times 2^31 rows, still fits in 64 bits.
  const std::uint64_t imageBytes = RowCount(h) * stride;
  // Testing bitsOffset against size first keeps the subtraction from wrapping. With a 40-byte
  // header and an implied 8-bit table the bits may start no earlier than 14 + 40 + 1024 = 1078; a
  // gap after the table is allowed.
  if (tableOffset + tableBytes > bitsOffset || bitsOffset > size || imageBytes > size - bitsOffset) {
    return std::nullopt;
  }
  view.colorCount = static_cast<std::uint32_t>(tableBytes / 4);
  view.colorTable = view.colorCount ? reinterpret_cast<const RGBQUAD*>(bytes + tableOffset) : nullptr;
  view.bits = bytes + bitsOffset;
  view.bitsOffset = bitsOffset;
  view.stride = static_cast<std::uint32_t>(stride);
  view.imageBytes = static_cast<std::uint32_t>(imageBytes);
  return view;
}

const std::uint8_t* DibGetBits(const void* image, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(image);
  if (!bytes) return nullptr;
  std::size_t offset = 0;
  // The offset grows by 14 only while at least 14 bytes remain, so size - offset cannot wrap.
  while (size - offset >= kFileHeaderBytes && bytes[offset] == 'B' && bytes[offset + 1] == 'M') {
    offset += kFileHeaderBytes;
  }
  if (size - offset < kInfoHeaderBytes) return nullptr;
  const BITMAPINFOHEADER h = ReadInfoHeader(bytes + offset);
  if (h.biSize != kInfoHeaderBytes || h.biWidth <= 0 || h.biHeight == 0 || !IsDibBitCount(h.biBitCount)) {
    return nullptr;
  }
  // Above 8 bits this stays 0 even if biClrUsed is set, whereas DibGetInfo counts such a table.
  // The offset stored in a file header is not consulted here either.
  std::uint64_t tableBytes = 0;
  if (h.biBitCount <= 8) {
    if (h.biClrUsed > (1u << h.biBitCount)) return nullptr;
    tableBytes = DibColorTableSize(h);
  }
  const std::uint64_t bitsOffset = offset + kInfoHeaderBytes + tableBytes;
  const std::uint64_t imageBytes = RowCount(h) * DibStride(h.biBitCount, static_cast<std::uint64_t>(h.biWidth));
  if (bitsOffset > size || imageBytes > size - bitsOffset) return nullptr;
  return bytes + bitsOffset;
}
