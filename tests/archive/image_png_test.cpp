/*
 * Checks the PNG decoder on files written by the fixture builder. A table of cases covers the
 * colour types and bit depths, and one parameterised test compares header, colour table and padded
 * rows of each with expected bytes. The tests after it damage a small file at known chunk offsets:
 * libpng errors must give null and one message box, while warnings go to the debug output and
 * decoding goes on. The last test reaches the decoder through a directory archive.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/image_decode.h"
#include "dib_fixture.h"
#include "platform/debug_output.h"
#include "platform/message_box.h"
#include "support/image_writer.h"
#include "support/temp_dir.h"

namespace {

using namespace dib_test;

// One picture and what it must become. The spec is filled in the order width, height, colour type,
// bit depth, packed rows, palette, palette alphas, transparent colour, interlacing; parts left out
// keep the builder's defaults.
struct PngCase {
  const char* name;
  support::PngSpec spec;
  int bits;
  // The number of table entries, or 0 for the 24-bit and 32-bit results, which have no table.
  std::uint32_t colorsUsed;
  Bytes table;   // the colour table's bytes
  Bytes pixels;  // the rows, bottom row first, with their padding
};

class PngCases : public testing::TestWithParam<PngCase> {};

TEST_P(PngCases, DecodeToTheHeaderTableAndPixels) {
  const PngCase& c = GetParam();
  const std::string file = support::WritePng(c.spec);
  // The case name serves both as the seed's name and as the test's suffix, so it must be unique
  // and made of letters, digits and underscores.
  support::AddFuzzSeed("png_fuzz", c.name, file);
  platform::MessageBoxRecorder boxes;
  PackedDibPtr dib = DecodePngToDib(file.data(), file.size());
  ASSERT_NE(dib, nullptr);
  EXPECT_TRUE(boxes.Boxes().empty());
  const BITMAPINFOHEADER& h = dib->header;
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, static_cast<std::int32_t>(c.spec.width));
  EXPECT_EQ(h.biHeight, static_cast<std::int32_t>(c.spec.height));
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, c.bits);
  EXPECT_EQ(h.biCompression, 0u);
  // PNG blocks leave the image size at 0, unlike those from JPEG files.
  EXPECT_EQ(h.biSizeImage, 0u);
  EXPECT_EQ(h.biXPelsPerMeter, 0);
  EXPECT_EQ(h.biYPelsPerMeter, 0);
  EXPECT_EQ(h.biClrUsed, c.colorsUsed);
  EXPECT_EQ(h.biClrImportant, 0u);
  EXPECT_EQ(TableBytes(*dib), c.table);
  EXPECT_EQ(PixelBytes(*dib), c.pixels);
}

constexpr int kGrey = PNG_COLOR_TYPE_GRAY;
constexpr int kPalette = PNG_COLOR_TYPE_PALETTE;
constexpr int kRgb = PNG_COLOR_TYPE_RGB;
constexpr int kGreyAlpha = PNG_COLOR_TYPE_GRAY_ALPHA;
constexpr int kRgba = PNG_COLOR_TYPE_RGB_ALPHA;

// A 1-bit row of width 33: bits 1,0,1,0,... then the 33rd pixel set.
const Bytes kOneBitRow = {0xAA, 0xAA, 0xAA, 0xAA, 0x80};

// A DIB has no 2-bit form, so such pictures widen to 8 bits: 0x24 is 00 10 01 00, giving the
// indices 0, 2, 1. Grey 0x1B gives 0, 1, 2, 3 with a table of 0, 85, 170, 255. Transparency of any
// kind turns the result into 32 bits; palette entries beyond the alpha list get 0xFF, and a pixel
// equal to the transparent colour gets 0. 16-bit samples keep their high byte: 0x1234 becomes
// 0x12. Interlacing must leave no trace in the rows.
INSTANTIATE_TEST_SUITE_P(
    Files, PngCases,
    testing::Values(
        PngCase{"rgb_width1", {1, 2, kRgb, 8, {10, 20, 30, 40, 50, 60}}, 24, 0, {}, {60, 50, 40, 0, 30, 20, 10, 0}},
        PngCase{"grey1_width33",
                {33, 2, kGrey, 1, {0xAA, 0xAA, 0xAA, 0xAA, 0x80, 0x55, 0x55, 0x55, 0x55, 0x00}},
                1,
                2,
                GreyRamp(2),
                {0x55, 0x55, 0x55, 0x55, 0x00, 0, 0, 0, 0xAA, 0xAA, 0xAA, 0xAA, 0x80, 0, 0, 0}},
        PngCase{"palette8", {2, 1, kPalette, 8, {1, 0}, {{1, 2, 3}, {4, 5, 6}}}, 8, 2, {3, 2, 1, 0, 6, 5, 4, 0},
                {1, 0, 0, 0}},
        PngCase{"palette4", {3, 1, kPalette, 4, {0x10, 0x20}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}, 4, 3,
                {3, 2, 1, 0, 6, 5, 4, 0, 9, 8, 7, 0}, {0x10, 0x20, 0, 0}},
        PngCase{"palette2", {3, 1, kPalette, 2, {0x24}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}, 8, 3,
                {3, 2, 1, 0, 6, 5, 4, 0, 9, 8, 7, 0}, {0, 2, 1, 0}},
        PngCase{"palette_trns", {2, 1, kPalette, 8, {0, 1}, {{1, 2, 3}, {4, 5, 6}}, {0x80}}, 32, 0, {},
                {3, 2, 1, 0x80, 6, 5, 4, 0xFF}},
        PngCase{"palette1_trns", {2, 1, kPalette, 1, {0x40}, {{1, 2, 3}, {4, 5, 6}}, {0, 0x40}}, 32, 0, {},
                {3, 2, 1, 0, 6, 5, 4, 0x40}},
        PngCase{"grey4", {2, 1, kGrey, 4, {0x0F}}, 4, 16, GreyRamp(16), {0x0F, 0, 0, 0}},
        PngCase{"grey2", {4, 1, kGrey, 2, {0x1B}}, 8, 4, {0, 0, 0, 0, 85, 85, 85, 0, 170, 170, 170, 0, 255, 255, 255, 0},
                {0, 1, 2, 3}},
        PngCase{"grey8", {1, 1, kGrey, 8, {77}}, 8, 256, GreyRamp(256), {77, 0, 0, 0}},
        PngCase{"grey16", {1, 1, kGrey, 16, {0x12, 0x34}}, 8, 256, GreyRamp(256), {0x12, 0, 0, 0}},
        PngCase{"grey_trns", {2, 1, kGrey, 8, {5, 9}, {}, {}, std::array<std::uint16_t, 3>{9, 0, 0}}, 32, 0, {},
                {5, 5, 5, 255, 9, 9, 9, 0}},
        PngCase{"grey_alpha", {1, 1, kGreyAlpha, 8, {40, 200}}, 32, 0, {}, {40, 40, 40, 200}},
        PngCase{"rgb16", {1, 1, kRgb, 16, {0x11, 0xFF, 0x22, 0xFF, 0x33, 0xFF}}, 24, 0, {}, {0x33, 0x22, 0x11, 0}},
        PngCase{"rgb_trns", {2, 1, kRgb, 8, {1, 2, 3, 4, 5, 6}, {}, {}, std::array<std::uint16_t, 3>{4, 5, 6}}, 32, 0,
                {}, {3, 2, 1, 255, 6, 5, 4, 0}},
        PngCase{"rgba", {1, 1, kRgba, 8, {1, 2, 3, 4}}, 32, 0, {}, {3, 2, 1, 4}},
        PngCase{"rgba16", {1, 1, kRgba, 16, {1, 0, 2, 0, 3, 0, 4, 0}}, 32, 0, {}, {3, 2, 1, 4}},
        PngCase{"interlaced",
                {3, 3, kGrey, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {}, std::nullopt, true},
                8,
                256,
                GreyRamp(256),
                {7, 8, 9, 0, 4, 5, 6, 0, 1, 2, 3, 0}}),
    [](const testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

// 4 x 4 pixels of 3 bytes, hence 48.
std::string SmallPng() { return support::WritePng({4, 4, kRgb, 8, Bytes(48, 0x5A)}); }

// PNG stores its numbers high byte first.
void PutU32Be(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// Rewrites the CRC of the chunk at offset `at` (its length field).
void FixCrc(std::string& s, std::size_t at, std::uint32_t length) {
  // The CRC covers the type and the data but not the length field. For the header chunk at 8 with
  // 13 data bytes it runs over 17 bytes from 12, and is stored at 29.
  const auto* p = reinterpret_cast<const Bytef*>(s.data() + at + 4);
  PutU32Be(s, at + 8 + length, static_cast<std::uint32_t>(crc32(0, p, length + 4)));
}

TEST(DecodePngToDib, TruncatedFilesGiveNullWithTheErrorBox) {
  const std::string file = SmallPng();
  // 0 and 7 end inside the 8-byte signature, 20 inside the header chunk, and 40 one byte before
  // the next chunk's type is complete. The end chunk is 12 bytes, so size - 13 also takes the last
  // CRC byte of the chunk before it, and size - 1 only the final byte of the file.
  for (std::size_t cut : {std::size_t{0}, std::size_t{7}, std::size_t{20}, std::size_t{40}, file.size() - 13,
                          file.size() - 1}) {
    platform::MessageBoxRecorder boxes;
    EXPECT_EQ(DecodePngToDib(file.data(), cut), nullptr) << cut;
    ASSERT_EQ(boxes.Boxes().size(), 1u) << cut;
    EXPECT_EQ(boxes.Boxes()[0].caption, "libpng error");
    EXPECT_EQ(boxes.Boxes()[0].icon, platform::MessageBoxIcon::Error);
    EXPECT_NE(boxes.Boxes()[0].text.find("\n\nOnMemory:\n"), std::string::npos);
  }
  platform::MessageBoxRecorder boxes;
  // A null buffer of length 0 takes the same route as a cut file.
  EXPECT_EQ(DecodePngToDib(nullptr, 0), nullptr);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST(DecodePngToDib, ShortReadReportsAReadError) {
  const std::string file = SmallPng();
  platform::MessageBoxRecorder boxes;
  EXPECT_EQ(DecodePngToDib(file.data(), 40), nullptr);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  // The box joins the message, an empty line and the source's label; nothing follows the label for
  // data from memory.
  EXPECT_EQ(boxes.Boxes()[0].text, "Read Error\n\nOnMemory:\n");
}

TEST(DecodePngToDib, CorruptImageDataAndOtherFilesGiveNullWithTheBox) {
  std::string corrupt = SmallPng();
  // The end chunk's 12 bytes and a CRC of 4 follow the image data, so this hits the fourth byte
  // from its end.
  corrupt[corrupt.size() - 20] ^= 0x55;  // inside the image data: its CRC no longer matches
  const std::string files[] = {corrupt, "GIF89a not a png at all", std::string(64, '\0')};
  for (const std::string& file : files) {
    platform::MessageBoxRecorder boxes;
    EXPECT_EQ(DecodePngToDib(file.data(), file.size()), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "libpng error");
  }
}

TEST(DecodePngToDib, WarningsGoToTheDebugOutputAndDecodingGoesOn) {
  std::string file = SmallPng();
  // An ancillary chunk with a wrong CRC after the header chunk: libpng warns and skips it.
  const std::string chunk = std::string("\0\0\0\3tEXta\0b\0\0\0\0", 15);
  // The signature's 8 bytes and the header chunk's 25 end at 33. The chunk's literal needs its
  // length of 15 spelled out because it holds zero bytes.
  file.insert(33, chunk);
  platform::MessageBoxRecorder boxes;
  platform::DebugCapture debug;
  PackedDibPtr dib = DecodePngToDib(file.data(), file.size());
  ASSERT_NE(dib, nullptr);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_NE(debug.Text().find("libpng warning: "), std::string::npos);
}

TEST(DecodePngToDib, PicturesTooLargeForMemoryAreRefused) {
  std::string file = support::WritePng({1, 1, kRgba, 8, {1, 2, 3, 4}});
  // Signature, chunk length and type take 16 bytes, so the width stands at 16 and the height at
  // 20.
  PutU32Be(file, 16, 60000);  // IHDR width and height
  PutU32Be(file, 20, 60000);
  // Without a matching CRC the file would fail for that reason and the size would not be tested.
  FixCrc(file, 8, 13);
  platform::MessageBoxRecorder boxes;
  EXPECT_EQ(DecodePngToDib(file.data(), file.size()), nullptr);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "libpng error");
}

// The fixture builder itself: a picture libpng refuses to write is an exception, with nothing
// of the builder left behind by libpng's longjmp.
TEST(WritePng, APictureLibpngRefusesThrows) {
  EXPECT_THROW(support::WritePng({1, 1, kPalette, 8, {0}}), std::runtime_error);  // no palette
}

}  // namespace

namespace {

TEST(LoadPngFromArchive, DecodesAnEntryAndGivesNullForAMissingOne) {
  support::TempDir folder;
  folder.Write("pict/face.png", support::WritePng({1, 1, kRgb, 8, {10, 20, 30}}));
  IArchive* archive = OpenDirArchive(folder.Path().c_str());
  ASSERT_NE(archive, nullptr);
  platform::MessageBoxRecorder boxes;
  // The entry was written with a forward slash and is asked for with a backslash; both must name
  // the same file.
  PackedDibPtr dib = LoadPngFromArchive(archive, "pict\\face.png");
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(PixelBytes(*dib), (Bytes{30, 20, 10, 0}));
  // A missing entry is no decoding error: null, and no box.
  EXPECT_EQ(LoadPngFromArchive(archive, "pict/none.png"), nullptr);
  EXPECT_TRUE(boxes.Boxes().empty());
  // The archive is held by a plain pointer, so the test has to give it up itself, while the folder
  // still exists.
  archive->Release();
}

}  // namespace
