/*
 * Checks the TIFF loader on files written by the fixture builder. A table of cases fixes the
 * header, colour table and bottom-up rows for each supported layout; separate tests cover refused
 * layouts, premultiplied alpha and JPEG-compressed YCbCr. Damaged files are made by cutting a good
 * one or by patching entries of its directory. In contrast to the JPEG and PNG loaders, failures
 * here show no message box: libtiff's messages and the loader's refusals go to the debug output.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "archive/image_decode.h"
#include "dib_fixture.h"
#include "platform/debug_output.h"
#include "platform/message_box.h"
#include "support/image_writer.h"
#include "support/temp_dir.h"

namespace {

using namespace dib_test;

// A colour map of 2^bits entries whose first entries are the given (red, green, blue) values.
std::vector<std::uint16_t> ColorMap(int bits, const std::vector<std::array<std::uint16_t, 3>>& colours) {
  // TIFF keeps the map as three runs, first the reds, then the greens, then the blues. With 8 bits
  // the blue of colour 1 therefore stands at 2 * 256 + 1 = 513.
  const std::size_t entries = std::size_t{1} << bits;
  std::vector<std::uint16_t> map(3 * entries);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    for (int c = 0; c < 3; ++c) map[c * entries + i] = colours[i][c];
  }
  return map;
}

// Pads the given entries with zeros to the full table of 2^bits, 64 bytes for 4 bits. TIFF blocks
// carry the full table, which fits their colour count of 0 in the header.
Bytes PaletteTable(int bits, const Bytes& leading) {
  Bytes table = leading;
  table.resize((std::size_t{1} << bits) * 4);
  return table;
}

// One picture and its expected block. The spec is filled in the order width, height, samples per
// pixel, bits per sample, photometric form, rows per strip, pixels, colour map, compression.
struct TiffCase {
  const char* name;
  support::TiffSpec spec;
  int bits;
  Bytes table;
  Bytes pixels;  // bottom row first, padded
};

class TiffCases : public testing::TestWithParam<TiffCase> {};

TEST_P(TiffCases, DecodeToTheHeaderTableAndPixels) {
  const TiffCase& c = GetParam();
  const std::string file = support::WriteTiff(c.spec);
  support::AddFuzzSeed("tiff_fuzz", c.name, file);
  PackedDibPtr dib = LoadTiffFromMemory(file.data(), file.size());
  ASSERT_NE(dib, nullptr);
  const BITMAPINFOHEADER& h = dib->header;
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, static_cast<std::int32_t>(c.spec.width));
  EXPECT_EQ(h.biHeight, static_cast<std::int32_t>(c.spec.height));
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, c.bits);
  EXPECT_EQ(h.biCompression, 0u);
  // The size is counted in bits without row padding and rounded down: the 33-pixel bilevel row
  // counts as 4 bytes though it takes 8 in the block.
  EXPECT_EQ(h.biSizeImage, c.bits * c.spec.width * c.spec.height / 8);
  EXPECT_EQ(h.biXPelsPerMeter, 2834);
  EXPECT_EQ(h.biYPelsPerMeter, 2834);
  EXPECT_EQ(h.biClrUsed, 0u);
  EXPECT_EQ(TableBytes(*dib), c.table);
  EXPECT_EQ(PixelBytes(*dib), c.pixels);
}

// Map values are 16 bits wide and scaled down: 257, 514, 771 become 1, 2, 3, and 32896 becomes
// 128. A map whose values all lie below 256 is taken as it stands, so 10, 20, 30 stay. With white
// as the minimum the pixel keeps its value 7 and the table is inverted instead. Five rows in
// strips of two leave a last strip of one row, which must still land in its place.
INSTANTIATE_TEST_SUITE_P(
    Files, TiffCases,
    testing::Values(
        TiffCase{"rgb8", {2, 2, 3, 8, PHOTOMETRIC_RGB, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, 24, {},
                 {9, 8, 7, 12, 11, 10, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0}},
        TiffCase{"rgb8_lzw",
                 {2, 2, 3, 8, PHOTOMETRIC_RGB, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, COMPRESSION_LZW},
                 24,
                 {},
                 {9, 8, 7, 12, 11, 10, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0}},
        TiffCase{"rgba8", {1, 2, 4, 8, PHOTOMETRIC_RGB, 2, {1, 2, 3, 4, 5, 6, 7, 8}}, 32, {}, {7, 6, 5, 8, 3, 2, 1, 4}},
        TiffCase{"palette8_wide_map",
                 {2, 1, 1, 8, PHOTOMETRIC_PALETTE, 1, {1, 0}, ColorMap(8, {{257, 514, 771}, {65535, 0, 32896}})},
                 8,
                 PaletteTable(8, {3, 2, 1, 0, 128, 0, 255, 0}),
                 {1, 0, 0, 0}},
        TiffCase{"palette8_narrow_map",
                 {1, 1, 1, 8, PHOTOMETRIC_PALETTE, 1, {0}, ColorMap(8, {{10, 20, 30}})},
                 8,
                 PaletteTable(8, {30, 20, 10, 0}),
                 {0, 0, 0, 0}},
        TiffCase{"palette4",
                 {3, 1, 1, 4, PHOTOMETRIC_PALETTE, 1, {0x12, 0x30}, ColorMap(4, {{0, 0, 0}, {65535, 65535, 65535}})},
                 4,
                 PaletteTable(4, {0, 0, 0, 0, 255, 255, 255, 0}),
                 {0x12, 0x30, 0, 0}},
        TiffCase{"grey8", {2, 1, 1, 8, PHOTOMETRIC_MINISBLACK, 1, {7, 200}}, 8, GreyRamp(256), {7, 200, 0, 0}},
        TiffCase{"grey8_min_is_white", {1, 1, 1, 8, PHOTOMETRIC_MINISWHITE, 1, {7}}, 8, GreyRamp(256, true), {7, 0, 0, 0}},
        TiffCase{"bilevel_width33",
                 {33, 1, 1, 1, PHOTOMETRIC_MINISBLACK, 1, {0xAA, 0xAA, 0xAA, 0xAA, 0x80}},
                 1,
                 GreyRamp(2),
                 {0xAA, 0xAA, 0xAA, 0xAA, 0x80, 0, 0, 0}},
        TiffCase{"strips_of_two",
                 {1, 5, 1, 8, PHOTOMETRIC_MINISBLACK, 2, {1, 2, 3, 4, 5}},
                 8,
                 GreyRamp(256),
                 {5, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}}),
    [](const testing::TestParamInfo<TiffCase>& info) { return std::string(info.param.name); });

TEST(LoadTiffFromMemory, LayoutsThatDoNotFitADibAreRefused) {
  // Pixel bytes are packed: two RGB pixels of 4-bit samples are 24 bits, so 3 bytes.
  const support::TiffSpec refused[] = {
      {1, 1, 3, 16, PHOTOMETRIC_RGB, 1, Bytes(6, 0x11)},       // 16-bit samples
      {1, 1, 1, 16, PHOTOMETRIC_MINISBLACK, 1, Bytes(2, 0x11)},  // 16-bit grey
      {2, 1, 3, 4, PHOTOMETRIC_RGB, 1, Bytes(3, 0x11)},        // RGB below a byte per sample
      {4, 1, 1, 2, PHOTOMETRIC_MINISBLACK, 1, Bytes(1, 0x1B)},  // 2-bit grey
      {1, 1, 5, 8, PHOTOMETRIC_SEPARATED, 1, Bytes(5, 0x11)},   // five samples
  };
  for (const support::TiffSpec& spec : refused) {
    const std::string file = support::WriteTiff(spec);
    EXPECT_EQ(LoadTiffFromMemory(file.data(), file.size()), nullptr) << spec.samplesPerPixel << "x" << spec.bitsPerSample;
  }
}

TEST(LoadTiffFromMemory, ColourFormsTheBlockCannotHoldAreRefusedWithADebugLine) {
  // By sample count and width these would pass for 24-bit or 32-bit pictures; only the photometric
  // form tells them apart, and their values would otherwise show as wrong colours.
  const support::TiffSpec refused[] = {
      {1, 1, 4, 8, PHOTOMETRIC_SEPARATED, 1, {10, 20, 30, 40}},  // CMYK
      {1, 1, 3, 8, PHOTOMETRIC_CIELAB, 1, {10, 20, 30}},
      {2, 2, 3, 8, PHOTOMETRIC_YCBCR, 2, Bytes(12, 0x40)},       // YCbCr outside JPEG
  };
  for (const support::TiffSpec& spec : refused) {
    const std::string file = support::WriteTiff(spec);
    support::AddFuzzSeed("tiff_fuzz", "photometric" + std::to_string(spec.photometric), file);
    platform::MessageBoxRecorder boxes;
    platform::DebugCapture debug;
    EXPECT_EQ(LoadTiffFromMemory(file.data(), file.size()), nullptr) << spec.photometric;
    EXPECT_TRUE(boxes.Boxes().empty());
    // The line must carry the number of the form, so that a refused file can be understood from
    // the output.
    EXPECT_NE(debug.Text().find("photometric form " + std::to_string(spec.photometric)), std::string::npos)
        << debug.Text();
  }
}

TEST(LoadTiffFromMemory, AssociatedAlphaIsTakenOutOfTheColours) {
  // Premultiplied red, green, blue, alpha, top row first.
  const Bytes pixels = {100, 50, 0, 128, 9, 9, 9, 0, 200, 0, 0, 100, 255, 128, 1, 255};
  support::TiffSpec spec{2, 2, 4, 8, PHOTOMETRIC_RGB, 2, pixels};
  // Marks the fourth sample as premultiplied alpha. The plain four-sample case in the table above
  // has its colours copied unchanged.
  spec.extraSample = EXTRASAMPLE_ASSOCALPHA;
  const std::string file = support::WriteTiff(spec);
  support::AddFuzzSeed("tiff_fuzz", "associated_alpha", file);
  PackedDibPtr dib = LoadTiffFromMemory(file.data(), file.size());
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->header.biBitCount, 32);
  // Bottom row first, blue-green-red-alpha; a colour above its alpha is clamped.
  EXPECT_EQ(PixelBytes(*dib), (Bytes{0, 0, 255, 100, 1, 128, 255, 255, 0, 100, 199, 128, 0, 0, 0, 0}));
}

TEST(LoadTiffFromMemory, YCbCrJpegPicturesComeOutAsRgb) {
  // tiffcp's default form: JPEG-compressed YCbCr with 2 x 2 subsampling, of one flat colour.
  constexpr std::uint32_t kSide = 16;
  Bytes rgb;
  for (std::uint32_t i = 0; i < kSide * kSide; ++i) rgb.insert(rgb.end(), {200, 100, 50});
  // The builder is given RGB samples even though the file stores YCbCr. The whole picture is one
  // strip.
  support::TiffSpec spec{kSide, kSide, 3, 8, PHOTOMETRIC_YCBCR, kSide, rgb, {}, COMPRESSION_JPEG};
  const std::string file = support::WriteTiff(spec);
  support::AddFuzzSeed("tiff_fuzz", "ycbcr_jpeg", file);
  PackedDibPtr dib = LoadTiffFromMemory(file.data(), file.size());
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->header.biBitCount, 24);
  const Bytes bgr = PixelBytes(*dib);
  // Rows of 48 bytes need no padding, so the loop can step through the block three bytes at a
  // time.
  ASSERT_EQ(bgr.size(), std::size_t{kSide} * kSide * 3);
  for (std::size_t i = 0; i < bgr.size(); i += 3) {
    // JPEG is lossy, so a difference of 3 is allowed. The flat colour keeps the subsampling from
    // adding errors of its own.
    EXPECT_NEAR(bgr[i], 50, 3) << i;
    EXPECT_NEAR(bgr[i + 1], 100, 3) << i;
    EXPECT_NEAR(bgr[i + 2], 200, 3) << i;
  }
}

// The fixture builder itself: pixels of the wrong size are an exception, with nothing of
// libtiff left open.
TEST(WriteTiff, PixelsOfTheWrongSizeThrow) {
  // One RGB pixel needs 3 bytes, and 2 are given.
  EXPECT_THROW(support::WriteTiff({1, 1, 3, 8, PHOTOMETRIC_RGB, 1, Bytes(2)}), std::invalid_argument);
}

// Sets the single value of an entry of the first directory of a little-endian file, as a LONG
// (libtiff writes small values as SHORTs).
void PatchTag(std::string& file, std::uint16_t tag, std::uint32_t value) {
  // The bytes go through uint8_t because a char may be signed, and a negative one would set the
  // upper bits of the result.
  auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(std::uint8_t(file[at]) | std::uint8_t(file[at + 1]) << 8); };
  auto u32 = [&](std::size_t at) { return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16; };
  // Bytes 4 to 7 of the file header hold the offset of the first directory.
  const std::size_t directory = u32(4);
  for (std::size_t i = 0, n = u16(directory); i < n; ++i) {
    // The directory is a 2-byte count followed by entries of 12 bytes: tag at 0, type at 2, count
    // at 4, value at 8. Entry 3 thus starts 38 bytes in.
    const std::size_t entry = directory + 2 + 12 * i;
    if (u16(entry) != tag) continue;
    // With several values the last field may hold an offset to them, and patching it would damage
    // something else.
    ASSERT_EQ(u32(entry + 4), 1u) << "tag " << tag << " holds more than one value";
    // Left as a SHORT, the entry would be read from two bytes only, and 0x10000 would turn into 0.
    file[entry + 2] = static_cast<char>(TIFF_LONG);
    file[entry + 3] = 0;
    for (int b = 0; b < 4; ++b) file[entry + 8 + b] = static_cast<char>(value >> (8 * b));
    return;
  }
  FAIL() << "no tag " << tag;
}

TEST(LoadTiffFromMemory, TruncatedCorruptAndOtherFilesGiveNullWithoutABox) {
  // One strip, so that its offset stands in the directory entry itself.
  const std::string file = support::WriteTiff({4, 4, 3, 8, PHOTOMETRIC_RGB, 4, Bytes(48, 0x42)});
  // PatchTag reads and writes low byte first, so it depends on this byte order.
  ASSERT_EQ(file.substr(0, 2), "II");
  // The undamaged file has to decode, so that each null below is due to the damage.
  ASSERT_NE(LoadTiffFromMemory(file.data(), file.size()), nullptr);
  std::string zeroWidth = file;
  PatchTag(zeroWidth, TIFFTAG_IMAGEWIDTH, 0);
  std::string stripPastTheEnd = file;
  PatchTag(stripPastTheEnd, TIFFTAG_STRIPOFFSETS, 0x7FFFFFF0);
  std::string hugeRows = file;
  // 0x10000 squared is 2^32 pixels, a product that wraps to 0 in 32 bits and could pass for a
  // small picture.
  PatchTag(hugeRows, TIFFTAG_IMAGEWIDTH, 0x10000);
  PatchTag(hugeRows, TIFFTAG_IMAGELENGTH, 0x10000);
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {{"header_only", file.substr(0, 4)},
               {"cut_in_directory", file.substr(0, 20)},
               {"cut_in_half", file.substr(0, file.size() / 2)},
               {"zero_width", zeroWidth},
               {"strip_past_the_end", stripPastTheEnd},
               {"huge_rows", hugeRows},
               {"not_a_tiff", "not a tiff at all"},
               {"empty", std::string()}};
  for (const Case& c : cases) {
    support::AddFuzzSeed("tiff_fuzz", c.name, c.file);
    platform::MessageBoxRecorder boxes;
    platform::DebugCapture debug;
    EXPECT_EQ(LoadTiffFromMemory(c.file.data(), c.file.size()), nullptr) << c.name;
    // Unlike in the other two loaders' tests, even an empty file must stay without a box.
    EXPECT_TRUE(boxes.Boxes().empty()) << c.name;
  }
}

TEST(LoadTiffFromMemory, LibraryErrorsGoToTheDebugOutput) {
  platform::DebugCapture debug;
  // A valid little-endian header whose directory offset is 0x0FFFFFFF; the length is given because
  // the literal contains a zero byte.
  const std::string file("II*\0\xff\xff\xff\x0f", 8);  // the first directory far past the end
  EXPECT_EQ(LoadTiffFromMemory(file.data(), file.size()), nullptr);
  EXPECT_NE(debug.Text().find("libtiff: "), std::string::npos);
  // All 8 header bytes are there, so the reported error must concern the directory and not the
  // header.
  EXPECT_EQ(debug.Text().find("Cannot read TIFF header"), std::string::npos);
}

}  // namespace
