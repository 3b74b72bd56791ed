/*
 * Checks two ways out of a surface: SaveBMP, whose file is read back byte by byte, and Stretch,
 * whose pixels are compared with a slow, plain reference. The reference repeats the rounding of
 * the real scaler, so results have to match exactly and not just closely. It runs over several
 * sizes as a parameterised test, and a few hand-worked cases follow it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "dxdraw/surface.h"
#include "support/surface_builder.h"
#include "support/temp_dir.h"

namespace {

using DxDraw::DxSurface;
using support::MakeSurface;
using support::Pixel32;
using support::SurfaceRef;

std::string ReadAll(const std::string& path) {
  // Binary mode keeps the line-end bytes as they are; a file that cannot be opened gives an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t Le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  // Starts at the highest byte. The cast stops a char of 0x80 or more from spreading its sign over
  // the other bytes.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s[at + i]);
  return v;
}

TEST(SaveBmpTest, RowsArePaddedToFourBytes) {
  support::TempDir dir;
  // Red holds y, green x and blue 0x40, so each pixel shows its own position.
  SurfaceRef surface(MakeSurface(32, 3, 2, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y << 16 | x << 8 | 0x40); }));
  std::string path = dir / "shot.bmp";
  ASSERT_TRUE(surface->SaveBMP(path.c_str()));
  std::string file = ReadAll(path);
  // Three pixels take 9 bytes, padded to 12, after 54 bytes of headers.
  ASSERT_EQ(file.size(), 2u * 12 + 54);
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(Le32(file, 2), 2u * 12 + 54);
  EXPECT_EQ(Le32(file, 10), 54u);
  EXPECT_EQ(Le32(file, 14), 40u);
  EXPECT_EQ(Le32(file, 18), 3u);
  EXPECT_EQ(Le32(file, 22), 2u);
  EXPECT_EQ(file[28], 24);
  // Bottom-up memory order: the bottom picture row (y = 1) is the first written.
  std::string first = file.substr(54, 12);
  EXPECT_EQ(first, std::string("\x40\x00\x01\x40\x01\x01\x40\x02\x01\x00\x00\x00", 12));

  SurfaceRef reload(DxDraw::CreateSurface(32));
  ASSERT_TRUE(reload->Load(nullptr, path.c_str()));
  // The 24-bit file has no place for transparency, so the 0xFF of the source comes back as 0.
  EXPECT_EQ(Pixel32(*reload, 2, 0), 0x00000240u);
}

TEST(SaveBmpTest, SixteenBitChannelsWidenAndTopDownImagesKeepTheirHeight) {
  support::TempDir dir;
  SurfaceRef surface(MakeSurface(16, 1, -2, [](int, int y) { return y == 0 ? 0x7FFFu : (1u << 10 | 1u << 5 | 1u); }));
  std::string path = dir / "wide.bmp";
  ASSERT_TRUE(surface->SaveBMP(path.c_str()));
  std::string file = ReadAll(path);
  ASSERT_EQ(file.size(), 2u * 4 + 54);
  // The negative height marks rows stored top first, which is why the white row y = 0 is at byte
  // 54.
  EXPECT_EQ(static_cast<std::int32_t>(Le32(file, 22)), -2);
  EXPECT_EQ(file.substr(54, 4), std::string("\xFF\xFF\xFF\x00", 4));
  // A 5-bit channel of 1 widens to 9, as it does on loading.
  EXPECT_EQ(file.substr(58, 4), std::string("\x09\x09\x09\x00", 4));
}

TEST(SaveBmpTest, AFileThatCannotBeWrittenIsAFailure) {
  support::TempDir dir;
  SurfaceRef surface(MakeSurface(32, 2, 2));
  // The folder does not exist, and SaveBMP must report that and not create it.
  std::string path = dir / "missing/folder/shot.bmp";
  EXPECT_FALSE(surface->SaveBMP(path.c_str()));
  // A surface that was never given a size has nothing to save.
  SurfaceRef empty(DxDraw::CreateSurface(32));
  EXPECT_FALSE(empty->SaveBMP((dir / "empty.bmp").c_str()));
}

// Box average in two separable passes, columns first, with truncation after each.
std::uint32_t ReferenceChannelAverage(const std::vector<std::uint32_t>& values, int channel) {
  std::uint32_t sum = 0;
  for (std::uint32_t v : values) sum += v >> (8 * channel) & 0xFF;
  // Rounds down. The list must not be empty, which holds because a span covers at least one source
  // pixel.
  return sum / static_cast<std::uint32_t>(values.size());
}

std::uint32_t Reference(DxSurface& source, int sw, int sh, int dw, int dh, int x, int y) {
  // Gives the source pixels that feed one target pixel. Growing takes a single one: from 4 to 8,
  // target 5 reads source 2. Shrinking takes all up to the next target's start: from 5 to 2,
  // target 0 covers 0 and 1, target 1 covers 2 to 4.
  auto span = [](int i, int from, int to) {
    int first = i * from / to;
    int end = to > from ? first + 1 : (i * from + from) / to;
    return std::pair{first, end};
  };
  auto [y0, y1] = span(y, sh, dh);
  auto [x0, x1] = span(x, sw, dw);
  std::vector<std::uint32_t> columnResults;
  // The order and the double rounding matter: rows 0, 1 and 1, 2 average to 0 and 1, then to 0,
  // while a single pass over all four would give 1.
  for (int sy = y0; sy < y1; ++sy) {
    std::vector<std::uint32_t> row;
    for (int sx = x0; sx < x1; ++sx) row.push_back(Pixel32(source, sx, sy));
    std::uint32_t v = 0;
    for (int c = 0; c < 4; ++c) v |= ReferenceChannelAverage(row, c) << (8 * c);
    columnResults.push_back(v);
  }
  std::uint32_t v = 0;
  for (int c = 0; c < 4; ++c) v |= ReferenceChannelAverage(columnResults, c) << (8 * c);
  return v;
}

struct StretchCase {
  int sw, sh, dw, dh;
};

class StretchTest : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchTest, MatchesTheReference) {
  const StretchCase c = GetParam();
  int live = DxDraw::g_LiveSurfaceCount;
  {
    // Each channel follows its own formula, so swapped channels or a shift by one pixel do not go
    // unseen.
    SurfaceRef source(MakeSurface(32, c.sw, c.sh, [](int x, int y) {
      return static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF) | static_cast<std::uint32_t>((x * 5 + y * 3) & 0xFF) << 8 |
             static_cast<std::uint32_t>((x ^ y) & 0xFF) << 16 | static_cast<std::uint32_t>((x * y) & 0xFF) << 24;
    }));
    // Leaves a border of one pixel around the target rectangle, whose corner must stay untouched.
    SurfaceRef target(MakeSurface(32, c.dw + 2, c.dh + 2));
    RECT to{1, 1, 1 + c.dw, 1 + c.dh};
    ASSERT_TRUE(target->Stretch(&to, source.get(), nullptr));
    for (int y = 0; y < c.dh; ++y)
      for (int x = 0; x < c.dw; ++x)
        ASSERT_EQ(Pixel32(*target, x + 1, y + 1), Reference(*source, c.sw, c.sh, c.dw, c.dh, x, y)) << x << "," << y;
    EXPECT_EQ(Pixel32(*target, 0, 0), 0u);
  }
  // Checked after the block has released both surfaces, so anything left over comes from Stretch.
  EXPECT_EQ(DxDraw::g_LiveSurfaceCount, live);
}

// Covers shrinking, growing, equal size, growing one way while shrinking the other, and a ratio
// that is not whole (800 / 140).
INSTANTIATE_TEST_SUITE_P(Sizes, StretchTest,
                         ::testing::Values(StretchCase{4, 1, 2, 1}, StretchCase{4, 1, 8, 1}, StretchCase{4, 4, 4, 4},
                                           StretchCase{3, 5, 7, 2}, StretchCase{800, 600, 140, 105}));

TEST(StretchCasesTest, FourColumnsOntoTwoAverageAndOntoEightRepeat) {
  SurfaceRef source(MakeSurface(32, 4, 1, [](int x, int) { return static_cast<std::uint32_t>(x * 10) * 0x01010101u; }));
  SurfaceRef shrunk(MakeSurface(32, 2, 1));
  RECT two{0, 0, 2, 1};
  ASSERT_TRUE(shrunk->Stretch(&two, source.get(), nullptr));
  // Both averages are exact here: (0 + 10) / 2 and (20 + 30) / 2, the same in each of the four
  // channels.
  EXPECT_EQ(Pixel32(*shrunk, 0, 0), 5u * 0x01010101u);
  EXPECT_EQ(Pixel32(*shrunk, 1, 0), 25u * 0x01010101u);
  SurfaceRef grown(MakeSurface(32, 8, 1));
  RECT eight{0, 0, 8, 1};
  ASSERT_TRUE(grown->Stretch(&eight, source.get(), nullptr));
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel32(*grown, x, 0), static_cast<std::uint32_t>(x / 2 * 10) * 0x01010101u);
  SurfaceRef sixteen(MakeSurface(16, 4, 1));
  // Stretch refuses 16-bit surfaces.
  EXPECT_FALSE(sixteen->Stretch(&two, sixteen.get(), nullptr));
}

}  // namespace
