/*
 * Builds BMP, PNG and HBM pictures in memory and checks the pixels that 32-bit and 16-bit surfaces
 * make of them, or that damaged ones are refused. The format tests go through LoadAs, which writes
 * the bytes to a temporary file and loads that; LoadDIB and archive loading are called directly.
 * Expected 32-bit pixels hold transparency in the top byte, the reverse of alpha: opaque is 0x00
 * and alpha 0 is 0xFF. The fixture compares the live surface count before and after, so a test
 * must release each surface it makes.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "dxdraw/surface.h"
#include "foundation/exception.h"
#include "support/image_writer.h"
#include "support/surface_builder.h"
#include "support/temp_dir.h"
#include "support/vqx_writer.h"

namespace {

using DxDraw::DxSurface;
using support::Pixel16;
using support::Pixel32;
using support::SurfaceRef;

// Overwrites bytes in place, lowest first, and never grows the string, so the range from at to at
// + bytes must already exist.
void PutLe(std::string& s, std::size_t at, std::uint32_t v, int bytes = 4) {
  for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}
void AppendLe(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}

// BMP rows from rows given top row first, each padded to 4 bytes; the bottom row goes first.
std::vector<std::uint8_t> Rows(int bytesPerPixel, int width, const std::vector<std::vector<std::uint8_t>>& topFirst) {
  std::vector<std::uint8_t> out;
  // Rounds the row up to a multiple of 4: two pixels of 3 bytes give 6, and (6 + 3) & ~3 is 8.
  std::size_t stride = (static_cast<std::size_t>(width) * bytesPerPixel + 3) & ~std::size_t{3};
  for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) {
    std::vector<std::uint8_t> row = *it;
    // Fills the padding with zeros; a row longer than the stride would be cut here.
    row.resize(stride, 0);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

class ImageLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { live = DxDraw::g_LiveSurfaceCount; }
  // A surface leaked by the test, or by a load that failed halfway, shows up as a difference.
  void TearDown() override { EXPECT_EQ(DxDraw::g_LiveSurfaceCount, live); }

  // Loads bytes through a file into a new surface of bits; null when Load fails.
  DxSurface* LoadAs(int bits, const std::string& bytes) {
    // The running number keeps the seed names apart when one test loads several pictures.
    support::AddFuzzSeed("picture_load",
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::to_string(seeds++), bytes);
    std::string path = dir.Write("picture.bin", bytes);
    DxSurface* surface = DxDraw::CreateSurface(bits);
    // The caller takes over the reference and has to release it; the tests do so through
    // SurfaceRef.
    if (surface->Load(nullptr, path.c_str())) return surface;
    // A failed load leaves the surface in our hands, and without this the count in TearDown would
    // be off.
    surface->Release();
    return nullptr;
  }

  support::TempDir dir;
  int live = 0;
  int seeds = 0;
};

TEST_F(ImageLoadTest, TwentyFourBitBmpToBothFormats) {
  std::string bmp = support::WriteBmp(2, 2, 24, {}, Rows(3, 2, {{0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 8, 16, 248}}));
  SurfaceRef s32(LoadAs(32, bmp));
  ASSERT_TRUE(s32.get());
  EXPECT_EQ(s32->Width(), 2);
  EXPECT_EQ(s32->Height(), 2);
  // BMP stores blue, green, red, so the bytes 10 20 30 read as 0x302010.
  EXPECT_EQ(Pixel32(*s32, 0, 0), 0x00302010u);
  EXPECT_EQ(Pixel32(*s32, 1, 0), 0x00FFFFFFu);
  EXPECT_EQ(Pixel32(*s32, 1, 1), 0x00F81008u);
  SurfaceRef s16(LoadAs(16, bmp));
  ASSERT_TRUE(s16.get());
  // Each channel keeps its top five bits: 0x30, 0x20 and 0x10 become 6, 4 and 2, which gives
  // 0x1882.
  EXPECT_EQ(Pixel16(*s16, 0, 0), (0x30 >> 3) << 10 | (0x20 >> 3) << 5 | (0x10 >> 3));
  EXPECT_EQ(Pixel16(*s16, 1, 0), 0x7FFF);
  EXPECT_EQ(Pixel16(*s16, 1, 1), 31 << 10 | 2 << 5 | 1);
}

TEST_F(ImageLoadTest, ThirtyTwoBitBmpWithAPixelAtAlphaZero) {
  std::string bmp = support::WriteBmp(2, 1, 32, {}, Rows(4, 2, {{1, 2, 3, 255, 40, 50, 60, 0}}));
  SurfaceRef s32(LoadAs(32, bmp));
  ASSERT_TRUE(s32.get());
  // Alpha 255 becomes transparency 0.
  EXPECT_EQ(Pixel32(*s32, 0, 0), 0x00030201u);
  EXPECT_EQ(Pixel32(*s32, 1, 0), 0xFF3C3228u);
  SurfaceRef s16(LoadAs(16, bmp));
  ASSERT_TRUE(s16.get());
  // The values 1, 2 and 3 all vanish when shifted right by 3, and an opaque pixel has no flag, so
  // the whole word is 0.
  EXPECT_EQ(Pixel16(*s16, 0, 0), 0u);
  // Bit 15 marks the transparent pixel; the channels 7, 6 and 5 are kept below it, giving 0x9CC5.
  EXPECT_EQ(Pixel16(*s16, 1, 0), 0x8000 | (60 >> 3) << 10 | (50 >> 3) << 5 | (40 >> 3));
}

TEST_F(ImageLoadTest, PalettedBmpsOfEightFourAndOneBits) {
  std::vector<std::uint8_t> table = {0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0};  // black, blue, green, red
  struct Case {
    std::uint16_t bits;
    // Smaller indexes are packed from the high end of the byte: 0x31 is 3 then 1, and 0x80 is a 1
    // followed by zeros.
    std::vector<std::uint8_t> row;  // indexes 3, 1, 2, 0
  } cases[] = {{8, {3, 1, 2, 0}}, {4, {0x31, 0x20}}, {1, {0x80}}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> tableFor = table;
    if (c.bits == 1) tableFor.resize(8);  // black, blue
    // Rows gets the number of packed bytes as its width, at one byte each, because 4-bit and 1-bit
    // pixels have no whole byte size. The two bytes of the 4-bit row are padded to 4.
    std::string bmp = support::WriteBmp(4, 1, c.bits, tableFor, Rows(1, static_cast<int>(c.row.size()), {c.row}));
    SurfaceRef s32(LoadAs(32, bmp));
    ASSERT_TRUE(s32.get()) << c.bits;
    if (c.bits == 1) {
      EXPECT_EQ(Pixel32(*s32, 0, 0), 0x000000FFu);
      EXPECT_EQ(Pixel32(*s32, 1, 0), 0u);
      // The 1-bit table has no red or green entry, so the checks below do not apply to it.
      continue;
    }
    EXPECT_EQ(Pixel32(*s32, 0, 0), 0x00FF0000u) << c.bits;
    EXPECT_EQ(Pixel32(*s32, 1, 0), 0x000000FFu) << c.bits;
    EXPECT_EQ(Pixel32(*s32, 2, 0), 0x0000FF00u) << c.bits;
    SurfaceRef s16(LoadAs(16, bmp));
    ASSERT_TRUE(s16.get());
    EXPECT_EQ(Pixel16(*s16, 0, 0), 0x7C00u) << c.bits;
  }
}

TEST_F(ImageLoadTest, PaletteIndexPastTheTableReadsBlack) {
  std::vector<std::uint8_t> table = {0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x66, 0};
  // The table has two entries, so index 200 lies far outside it; the picture still loads and only
  // that pixel turns black.
  std::string bmp = support::WriteBmp(2, 1, 8, table, Rows(1, 2, {{1, 200}}));
  SurfaceRef s32(LoadAs(32, bmp));
  ASSERT_TRUE(s32.get());
  EXPECT_EQ(Pixel32(*s32, 0, 0), 0x00665544u);
  EXPECT_EQ(Pixel32(*s32, 1, 0), 0u);
}

TEST_F(ImageLoadTest, SixteenBitBmpWidensIntoThirtyTwoBitsAndCopiesIntoSixteen) {
  // The words are stored low byte first.
  std::vector<std::uint8_t> row = {0xFF, 0x7F, 0x21, 0x84};  // 0x7FFF, then 0x8421 (channels 1, flagged)
  std::string bmp = support::WriteBmp(2, 1, 16, {}, row);
  SurfaceRef s32(LoadAs(32, bmp));
  ASSERT_TRUE(s32.get());
  EXPECT_EQ(Pixel32(*s32, 0, 0), 0x00FFFFFFu);
  // A channel of 1 widens to 9 and one of 31 to 255, and the flag bit fills the whole top byte.
  EXPECT_EQ(Pixel32(*s32, 1, 0), 0xFF090909u);
  SurfaceRef s16(LoadAs(16, bmp));
  ASSERT_TRUE(s16.get());
  // At equal depth the word is kept as it is, flag included.
  EXPECT_EQ(Pixel16(*s16, 1, 0), 0x8421u);
}

TEST_F(ImageLoadTest, NegativeHeightLoadsTopDown) {
  // Rows is not used here, since it would put the bottom row first.
  std::vector<std::uint8_t> rows = {1, 1, 1, 0, 2, 2, 2, 0};  // memory order: the top row first
  std::string bmp = support::WriteBmp(1, -2, 24, {}, rows);
  SurfaceRef s32(LoadAs(32, bmp));
  ASSERT_TRUE(s32.get());
  // The sign only gives the row order; the surface reports a height of 2.
  EXPECT_EQ(s32->Height(), 2);
  EXPECT_EQ(Pixel32(*s32, 0, 0), 0x00010101u);
  EXPECT_EQ(Pixel32(*s32, 0, 1), 0x00020202u);
}

TEST_F(ImageLoadTest, V5HeaderIsReadAtItsOwnSizeAndRowsAtTheirOffset) {
  // File header, a 124-byte header, an 8-entry table (clrUsed 2), a gap, then the rows.
  std::string bmp = "BM";
  AppendLe(bmp, 0, 4);
  AppendLe(bmp, 0, 4);
  AppendLe(bmp, 0, 4);  // bfOffBits, below
  std::string header(124, '\0');
  // Offsets count from the start of this header: size 0, width 4, height 8, planes 12, bit count
  // 14, colours used 32. In the file each lies 14 bytes further on.
  PutLe(header, 0, 124);
  PutLe(header, 4, 2);
  PutLe(header, 8, 1);
  PutLe(header, 12, 1, 2);
  PutLe(header, 14, 8, 2);
  PutLe(header, 32, 2);
  bmp += header;
  bmp += std::string("\x10\x20\x30\x00\x40\x50\x60\x00", 8);
  // The gap makes a loader that takes the rows straight after the table read index 0x7F, which is
  // outside the table and would come out black.
  bmp += std::string(6, '\x7F');
  // Taken before the row is appended, so the size is the row's offset: 14 + 124 + 8 + 6 = 152.
  PutLe(bmp, 10, static_cast<std::uint32_t>(bmp.size()));
  bmp += std::string("\x01\x00\x00\x00", 4);
  PutLe(bmp, 2, static_cast<std::uint32_t>(bmp.size()));
  SurfaceRef s32(LoadAs(32, bmp));
  ASSERT_TRUE(s32.get());
  EXPECT_EQ(Pixel32(*s32, 0, 0), 0x00605040u);
  EXPECT_EQ(Pixel32(*s32, 1, 0), 0x00302010u);
}

TEST_F(ImageLoadTest, RgbaPngWithAlphaZero) {
  support::PngSpec spec;
  spec.width = 2;
  spec.height = 2;
  spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  spec.rows = {255, 0, 0, 255, 0, 255, 0, 0,  // red opaque, green at alpha 0
               0, 0, 255, 128, 8, 16, 24, 255};
  std::string png = support::WritePng(spec);
  SurfaceRef s32(LoadAs(32, png));
  ASSERT_TRUE(s32.get());
  EXPECT_EQ(Pixel32(*s32, 0, 0), 0x00FF0000u);
  EXPECT_EQ(Pixel32(*s32, 1, 0), 0xFF00FF00u);
  // Alpha 128 gives 255 - 128 = 127, or 0x7F.
  EXPECT_EQ(Pixel32(*s32, 0, 1), 0x7F0000FFu);
  EXPECT_EQ(Pixel32(*s32, 1, 1), 0x00081018u);
  SurfaceRef s16(LoadAs(16, png));
  ASSERT_TRUE(s16.get());
  EXPECT_EQ(Pixel16(*s16, 0, 0), 0x7C00u);
  EXPECT_EQ(Pixel16(*s16, 1, 0), 0x8000u | 0x03E0u);
  // Sixteen bits have room for one flag only: half-transparent blue is stored as opaque, while
  // alpha 0 above sets the flag.
  EXPECT_EQ(Pixel16(*s16, 0, 1), 0x001Fu);
  EXPECT_EQ(Pixel16(*s16, 1, 1), 1 << 10 | 2 << 5 | 3);
}

// An HBM record of 3×2 pixels: row 0 (top) 0x0001 0x0002 0x8003, row 1 0x7C00 0x03E0 0x001F.
std::string HbmRecord(std::uint32_t flags, const std::string& pixelData) {
  std::string out = "HBM";
  out.push_back('\0');
  AppendLe(out, 3, 4);
  AppendLe(out, 2, 4);
  AppendLe(out, flags, 4);
  // The size field exists only with flag 0x10, so pixel data starts at byte 20 with it and at byte
  // 16 without.
  if (flags & 0x10) AppendLe(out, static_cast<std::uint32_t>(pixelData.size()), 4);
  return out + pixelData;
}

std::string HbmRows(bool bottomUp) {
  std::string top, bottom;
  // Three pixels of 2 bytes make 6, and the zero word below brings the row to 8.
  for (std::uint32_t v : {0x0001u, 0x0002u, 0x8003u}) AppendLe(top, v, 2);
  AppendLe(top, 0, 2);  // row padding to 8 bytes
  for (std::uint32_t v : {0x7C00u, 0x03E0u, 0x001Fu}) AppendLe(bottom, v, 2);
  AppendLe(bottom, 0, 2);
  return bottomUp ? bottom + top : top + bottom;
}

TEST_F(ImageLoadTest, HbmRecordsRawAndCompressedInBothRowOrders) {
  struct Case {
    std::uint32_t flags;
    bool compressed;
  } cases[] = {{0, false}, {0x20, false}, {0x10, true}, {0x30, true}};
  for (const Case& c : cases) {
    // The rows are laid out to match flag 0x20, so all four records describe the same picture and
    // share one set of expected pixels.
    std::string rows = HbmRows((c.flags & 0x20) != 0);
    std::string record = HbmRecord(c.flags, c.compressed ? support::ZlibCompress(rows) : rows);
    SurfaceRef s16(LoadAs(16, record));
    ASSERT_TRUE(s16.get()) << c.flags;
    EXPECT_EQ(Pixel16(*s16, 0, 0), 0x0001u) << c.flags;
    EXPECT_EQ(Pixel16(*s16, 2, 0), 0x8003u) << c.flags;
    EXPECT_EQ(Pixel16(*s16, 0, 1), 0x7C00u) << c.flags;
    EXPECT_EQ(Pixel16(*s16, 2, 1), 0x001Fu) << c.flags;
  }
  // HBM records load only into 16-bit images.
  EXPECT_EQ(LoadAs(32, HbmRecord(0, HbmRows(false))), nullptr);
}

TEST_F(ImageLoadTest, DamagedHbmRecordsAreRefused) {
  std::string packed = support::ZlibCompress(HbmRows(false));
  std::string damaged = packed;
  damaged[damaged.size() / 2] ^= 0x5A;
  // Also spoils the first byte after the two-byte zlib header, where the compressed data begins.
  damaged[2] ^= 0xFF;
  // HbmRecord writes the length of the cut data, so the size field is right and only the stream
  // ends early.
  std::string truncated = HbmRecord(0x10, packed.substr(0, packed.size() - 3));
  std::string sizeTooLarge = HbmRecord(0x10, packed);
  // Byte 16 is the size field; it now claims one byte more than the file has.
  PutLe(sizeTooLarge, 16, static_cast<std::uint32_t>(packed.size() + 1));
  // The picture needs 2 rows of 8 bytes, and this record has 15.
  std::string shortOfPixels = HbmRecord(0, HbmRows(false).substr(0, 15));
  // A complete, valid stream that unpacks to only 8 of the 16 bytes needed.
  std::string shortStream = HbmRecord(0x10, support::ZlibCompress(HbmRows(false).substr(0, 8)));
  std::string hugeSize = HbmRecord(0, HbmRows(false));
  PutLe(hugeSize, 4, 0xFFFFFFFFu);
  std::string zeroWidth = HbmRecord(0, HbmRows(false));
  PutLe(zeroWidth, 4, 0);
  for (const std::string& record : {HbmRecord(0x10, damaged), truncated, sizeTooLarge, shortOfPixels, shortStream,
                                    hugeSize, zeroWidth, std::string("HBM")})
    EXPECT_EQ(LoadAs(16, record), nullptr);
}

TEST_F(ImageLoadTest, MalformedBmpsAreRefused) {
  const std::string good = support::WriteBmp(2, 2, 24, {}, Rows(3, 2, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 1, 2, 3}}));
  {
    // The unchanged file must load first; otherwise the refusals below could have some other cause
    // than the patch.
    SurfaceRef fixture(LoadAs(32, good));
    ASSERT_NE(fixture.get(), nullptr);
  }
  // Offsets count from the start of the file: 10 row offset, 14 header size, 18 width, 22 height,
  // 28 bit count, 30 compression, 46 colours used. The good file has 16 bytes of rows, so a height
  // of 3 at 8 bytes a row needs 24, and so does a width of 3, with 12 bytes a row.
  struct Patch {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    int bytes;
  } patches[] = {{"CoreHeader", 14, 12, 4},          {"HeaderPastTheFile", 14, 4000, 4}, {"ZeroWidth", 18, 0, 4},
                 {"NegativeWidth", 18, 0xFFFFFFFE, 4}, {"ZeroHeight", 22, 0, 4},          {"TallerThanTheRows", 22, 3, 4},
                 {"WiderThanTheRows", 18, 3, 4},     {"TwoBits", 28, 2, 2},              {"SixtyFourBits", 28, 64, 2},
                 {"Rle8", 30, 1, 4},                 {"Bitfields", 30, 3, 4},            {"HugeClrUsed", 46, 0xFFFFFFFF, 4},
                 {"BitsPastTheEnd", 10, 4000, 4},    {"BitsInsideTheHeader", 10, 20, 4}, {"MinimumHeight", 22, 0x80000000, 4}};
  for (const Patch& p : patches) {
    // Each patch starts from a fresh copy, so the faults do not add up.
    std::string bmp = good;
    PutLe(bmp, p.at, p.value, p.bytes);
    EXPECT_EQ(LoadAs(32, bmp), nullptr) << p.name;
    EXPECT_EQ(LoadAs(16, bmp), nullptr) << p.name;
  }
  // The cuts fall after the signature, inside the info header, one byte before the end of the 54
  // header bytes, and one byte before the end of the rows.
  for (std::size_t cut : {std::size_t{2}, std::size_t{20}, std::size_t{53}, good.size() - 1})
    EXPECT_EQ(LoadAs(32, good.substr(0, cut)), nullptr) << cut;
  EXPECT_EQ(LoadAs(32, "GIF89a"), nullptr);
  EXPECT_EQ(LoadAs(32, "\x89PNG\r\n\x1a\n broken"), nullptr);
}

TEST_F(ImageLoadTest, LoadDibChecksTheBytesGiven) {
  SurfaceRef surface(DxDraw::CreateSurface(32));
  // Header and one row: a 24-bit pixel takes 3 bytes, padded to 4.
  std::uint8_t dib[40 + 4] = {};
  dib[0] = 40;
  dib[4] = 1;   // width 1
  dib[8] = 1;   // height 1
  dib[12] = 1;  // planes
  dib[14] = 24;
  EXPECT_TRUE(surface->LoadDIB(dib, sizeof dib));
  EXPECT_FALSE(surface->LoadDIB(dib, sizeof dib - 1));
  EXPECT_FALSE(surface->LoadDIB(dib, 39));
  const std::uint8_t rows[4] = {9, 8, 7, 0};
  // Here the rows come in their own buffer with their own size, so the first size covers the
  // header alone.
  EXPECT_TRUE(surface->LoadDIB(dib, 40, rows, sizeof rows));
  EXPECT_EQ(Pixel32(*surface, 0, 0), 0x00070809u);
  EXPECT_FALSE(surface->LoadDIB(dib, 40, rows, 2));
  DxDraw::DxImage glyphs(8);
  // An 8-bit image takes no DIB, although this one loaded above.
  EXPECT_FALSE(glyphs.LoadDIB(dib, sizeof dib));
  // Sizes whose row count times stride would not fit in 64 bits.
  std::uint8_t huge[40];
  std::memcpy(huge, dib, sizeof huge);
  // Width and height become 0x7FFFFFFF; at 4 bytes a pixel the product comes close to 2^64, past
  // the signed range.
  for (int at : {4, 8}) huge[at] = 0xFF, huge[at + 1] = 0xFF, huge[at + 2] = 0xFF, huge[at + 3] = 0x7F;
  huge[14] = 32;
  EXPECT_FALSE(surface->LoadDIB(huge, sizeof huge));
}

TEST_F(ImageLoadTest, LoadsFromAnArchiveAndThrowsForAMissingEntry) {
  dir.Write("data/pic.bmp", support::WriteBmp(1, 1, 24, {}, {5, 6, 7, 0}));
  IArchive* archive = OpenDirArchive((dir / "data").c_str());
  ASSERT_NE(archive, nullptr);
  DxSurface* surface = DxDraw::LoadSurfaceArchive_Dx(archive, "pic.bmp");
  EXPECT_EQ(surface->BitCount(), 32);
  EXPECT_EQ(Pixel32(*surface, 0, 0), 0x00070605u);
  surface->Release();
  try {
    DxDraw::LoadSurfaceArchive_Dx(archive, "none.bmp");
    // Reached only if the call returns, since a missing entry must throw and not give null.
    ADD_FAILURE() << "no exception";
  } catch (const ExceptionHandle& e) {
    EXPECT_STREQ(e.source, "dxdraw/dxdraw");
    EXPECT_STREQ(e.message, "LoadSurfaceArchive_Dx: file not found 'none.bmp'.\n");
  }
  archive->Release();
}

}  // namespace
