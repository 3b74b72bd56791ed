/*
 * Checks the functions that describe a bitmap lying in memory and those that allocate a packed
 * one. The reading tests start from a 70-byte file (14 bytes of file header, 40 of info header, 8
 * of colour table, 8 of rows) or a similar one, and patch it at fixed offsets, so a change to that
 * picture moves the expected numbers with it. The building tests compare a block's header, table
 * and rows with sizes worked out by hand. Inputs of the file tests are also handed on as fuzz
 * seeds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/image_dib.h"
#include "support/image_writer.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Overwrites four bytes in little-endian order, as BMP fields are stored; the string must already
// reach to at + 4.
void PutU32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// A 3 x 2 picture of 8 bits with a two-entry table.
std::string SmallBmp() {
  // Three 8-bit pixels fill 3 bytes and are padded to 4, so the two rows take 8 bytes.
  return support::WriteBmp(3, 2, 8, {1, 2, 3, 0, 4, 5, 6, 0}, {0, 1, 0, 0, 1, 0, 1, 0});
}

TEST(DibGetInfo, DescribesAValidFile) {
  const std::string file = SmallBmp();
  support::AddFuzzSeed("bmp_fuzz", "bmp8", file);
  const std::optional<DibView> view = DibGetInfo(file.data(), file.size());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->header.biWidth, 3);
  EXPECT_EQ(view->header.biHeight, 2);
  EXPECT_EQ(view->header.biBitCount, 8);
  EXPECT_EQ(view->bitsOffset, 14u + 40u + 8u);
  EXPECT_EQ(view->stride, 4u);
  EXPECT_EQ(view->imageBytes, 8u);
  EXPECT_EQ(view->colorCount, 2u);
  // Table entries are stored blue, green, red, reserved, so the red of {4, 5, 6, 0} is 6.
  EXPECT_EQ(view->colorTable[1].rgbRed, 6);
  // The view points into the caller's buffer and not at a copy, so the file must outlive it.
  EXPECT_EQ(view->bits, reinterpret_cast<const std::uint8_t*>(file.data()) + 62);
}

TEST(DibGetInfo, TakesTheBitsFromTheirOffsetAndTopDownRows) {
  std::string file = support::WriteBmp(1, -2, 24, {}, Bytes(8, 7));
  support::AddFuzzSeed("bmp_fuzz", "bmp24_top_down", file);
  // Without a table the headers end at 14 + 40 = 54. Six bytes put there move the rows to 60, and
  // the offset field at 10 has to say so.
  file.insert(54, std::string(6, 'x'));  // a gap before the bits
  PutU32(file, 10, 60);
  const std::optional<DibView> view = DibGetInfo(file.data(), file.size());
  ASSERT_TRUE(view);
  // The header keeps the sign of a top-down picture, while the image size uses its magnitude: 2
  // rows of 4 bytes.
  EXPECT_EQ(view->header.biHeight, -2);
  EXPECT_EQ(view->colorCount, 0u);
  EXPECT_EQ(view->colorTable, nullptr);
  EXPECT_EQ(view->bitsOffset, 60u);
  EXPECT_EQ(view->imageBytes, 8u);
}

TEST(DibGetInfo, RefusesMalformedFiles) {
  // Each case writes the low bytes of value at an offset from the file's start. The info header
  // begins at 14, which puts the width at 18, the height at 22 and the bit count, two bytes wide,
  // at 28. The table covers 54 to 61, so rows at 58 would overlap it; a height of 3 would need 12
  // bytes where 8 are left.
  struct Case {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    int bytes = 4;
  } cases[] = {
      {"core_header", 14, 12},          {"short_header", 14, 20},         {"bits_past_the_end", 10, 1000},
      {"bits_inside_the_table", 10, 58}, {"too_many_colours", 46, 300},    {"rows_past_the_end", 22, 3},
      {"zero_width", 18, 0},            {"zero_height", 22, 0},           {"bit_count_2", 28, 2, 2},
      {"rle_compressed", 30, 1},         {"huge_width", 18, 0x7FFFFFFF},   {"huge_header", 14, 0xFFFFFFF0},
  };
  for (const Case& c : cases) {
    // A fresh copy each round keeps one fault per file.
    std::string file = SmallBmp();
    for (int i = 0; i < c.bytes; ++i) file[c.at + i] = static_cast<char>(c.value >> (8 * i));
    support::AddFuzzSeed("bmp_fuzz", c.name, file);
    EXPECT_FALSE(DibGetInfo(file.data(), file.size())) << c.name;
  }
  const std::string file = SmallBmp();
  EXPECT_FALSE(DibGetInfo(file.data(), file.size() - 1));
  // 30 bytes end inside the info header, which runs to 54.
  EXPECT_FALSE(DibGetInfo(file.data(), 30));
  EXPECT_FALSE(DibGetInfo("XM", 2));
  EXPECT_FALSE(DibGetInfo(nullptr, 0));
}

TEST(DibGetBits, FindsThePixelsOfFilesAndPackedDibs) {
  const std::string file = SmallBmp();
  const auto* start = reinterpret_cast<const std::uint8_t*>(file.data());
  EXPECT_EQ(DibGetBits(file.data(), file.size()), start + 62);
  // Without its file header the buffer is a packed DIB, whose rows are found behind header and
  // table: 14 + 40 + 8 = 62 in the file.
  EXPECT_EQ(DibGetBits(file.data() + 14, file.size() - 14), start + 62);
  EXPECT_EQ(DibGetBits(file.data(), file.size() - 1), nullptr);  // the rows do not fit

  // Every leading file header is passed over.
  const std::string twice = file.substr(0, 14) + file;
  EXPECT_EQ(DibGetBits(twice.data(), twice.size()), reinterpret_cast<const std::uint8_t*>(twice.data()) + 76);

  // CreateDib takes the height before the width: 2 rows of 3 pixels, each padded to 4 bytes.
  PackedDibPtr eight = CreateDib(8, 2, 3);
  ASSERT_NE(eight, nullptr);
  const std::size_t eightSize = 40 + 1024 + 8;
  EXPECT_EQ(DibGetBits(eight.get(), eightSize), eight->Bits());
  EXPECT_EQ(eight->Bits(), reinterpret_cast<std::uint8_t*>(eight.get()) + 40 + 1024);
  PackedDibPtr deep = CreateDib(24, 2, 3);
  // 24 bits have no table, and rows of 9 bytes are padded to 12, which makes 24 for two.
  EXPECT_EQ(DibGetBits(deep.get(), 40 + 24), reinterpret_cast<std::uint8_t*>(deep.get()) + 40);

  std::string core = file;
  PutU32(core, 14, 12);
  EXPECT_EQ(DibGetBits(core.data(), core.size()), nullptr);
}

TEST(CreateDib, RoundsTheBitCountAndFillsTheHeader) {
  // Counts go up to the next of 1, 4, 8, 24 and 32; 16 becomes 24, and anything above 32 becomes
  // 32.
  const std::pair<int, int> rounding[] = {{0, 1}, {1, 1}, {2, 4}, {4, 4}, {5, 8}, {8, 8},
                                          {9, 24}, {16, 24}, {24, 24}, {25, 32}, {48, 32}};
  for (auto [asked, given] : rounding) {
    PackedDibPtr dib = CreateDib(asked, 3, 5);
    ASSERT_NE(dib, nullptr) << asked;
    EXPECT_EQ(dib->header.biBitCount, given) << asked;
  }
  PackedDibPtr dib = CreateDib(8, 3, 5);
  const BITMAPINFOHEADER& h = dib->header;
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 5);
  EXPECT_EQ(h.biHeight, 3);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biSizeImage, 15u);  // rows not padded in this count
  EXPECT_EQ(h.biXPelsPerMeter, 2834);
  EXPECT_EQ(h.biYPelsPerMeter, 2834);
  EXPECT_EQ(h.biClrUsed, 0u);
  EXPECT_EQ(dib->ColorCount(), 256u);
  EXPECT_EQ(dib->Stride(), 8u);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(dib.get());
  // The table of 256 x 4 bytes and the 3 padded rows of 8 must start out as zeros.
  for (std::size_t i = 40; i < 40 + 1024 + 24; ++i) ASSERT_EQ(bytes[i], 0) << i;

  EXPECT_EQ(CreateDib(8, 3, 0), nullptr);
  EXPECT_EQ(CreateDib(8, 0, 3), nullptr);
  // 2^32 pixels of 4 bytes are 2^34 bytes, a product that would wrap to 0 in 32 bits.
  EXPECT_EQ(CreateDib(32, 1 << 16, 1 << 16), nullptr);  // beyond the largest block
}

TEST(DibColorTableSize, CountsEntriesOrTheBitCountsTable) {
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  const std::pair<int, std::uint64_t> sizes[] = {{1, 8}, {4, 64}, {8, 1024}, {16, 0}, {24, 0}, {32, 0}};
  for (auto [bits, bytes] : sizes) {
    h.biBitCount = static_cast<std::uint16_t>(bits);
    EXPECT_EQ(DibColorTableSize(h), bytes) << bits;
  }
  // A count in the header wins over the bit count. Four times this one needs more than 32 bits,
  // hence the 64-bit result.
  h.biClrUsed = 0xFFFFFFFF;
  EXPECT_EQ(DibColorTableSize(h), std::uint64_t{4} * 0xFFFFFFFF);
}

TEST(FillGreyRamp, FillsTheWholeTableUpwardsOrInverted) {
  PackedDibPtr four = AllocatePackedDib(8, 1, 1, 4);
  ASSERT_NE(four, nullptr);
  FillGreyRamp(*four);
  // The ramp spans the entries the table really has: 1 * 255 / 3 = 85.
  EXPECT_EQ(four->ColorTable()[1].rgbGreen, 85);
  EXPECT_EQ(four->ColorTable()[3].rgbRed, 255);
  PackedDibPtr two = CreateDib(1, 1, 1);
  FillGreyRamp(*two, true);
  EXPECT_EQ(two->ColorTable()[0].rgbBlue, 255);
  EXPECT_EQ(two->ColorTable()[1].rgbBlue, 0);
  EXPECT_EQ(two->ColorTable()[1].rgbReserved, 0);
}

TEST(PackedDib, ViewDescribesTheBlock) {
  // Here the width comes before the height, unlike in CreateDib: 3 pixels of 4 bits, 2 rows, 5
  // entries.
  PackedDibPtr dib = AllocatePackedDib(4, 3, 2, 5);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->header.biClrUsed, 5u);
  const DibView view = dib->View();
  EXPECT_EQ(view.colorCount, 5u);
  EXPECT_EQ(view.colorTable, dib->ColorTable());
  // Counted from the info header, as a packed block has no file header.
  EXPECT_EQ(view.bitsOffset, 40u + 20u);
  EXPECT_EQ(view.stride, 4u);
  EXPECT_EQ(view.imageBytes, 8u);
  EXPECT_EQ(AllocatePackedDib(4, 3, 2, 17), nullptr);  // more entries than 4 bits index
  // 16 bits are refused here, where CreateDib would round them to 24.
  EXPECT_EQ(AllocatePackedDib(16, 3, 2, 0), nullptr);
}

}  // namespace
