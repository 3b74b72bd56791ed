// The edge cases of the 32-bit operations, one table: each row gives what the plain form and what
// the MMX form write for one source pixel over one destination pixel (0xTTRRGGBB).
#include <gtest/gtest.h>

#include <vector>

#include "pixel/blit32_paired.h"
#include "pixel/blit_dispatch.h"
#include "reference32.h"

namespace {

// Both are mode bits that sit above the op and row bits of the flags. The first mixes the result
// over the destination by the source's T, and the second lets the AND mask act; a case may set
// both.
constexpr std::uint32_t kBlend = 0x10000, kAnd = 0x40000;

// The order of the fields matters, because the table fills them by position. The two results are
// kept apart because the two forms round differently for the same input.
struct Case {
  const char* what;
  int op;
  std::uint32_t mode;
  // The row mode decides the top byte of the result. Mode 0 writes the source's T and mode 3 keeps
  // the destination's; in mode 1, T 200 over 100 leaves 200 + 100 - 255 = 45. The op 11 cases keep
  // the destination's top byte in modes 0, 1 and 2 alike.
  int row;
  // Only the low 16 bits count, read as a signed number, and the result is then clamped to the
  // op's range: 0x10100 acts as 256, and -5 as 0.
  int level;
  std::uint32_t src, dst;
  int rule;  // blue byte of the mask pixel (op 5)
  std::uint32_t plain, mmx;
  // Most cases leave this out. Without 0x40000 the preparation puts all ones in its place, so the
  // 0 here does not blacken the source.
  std::uint32_t andMask = 0;
};

// Where the two results differ, truncation is the cause. For blend 128 of 1 over 1, truncating 1 *
// 128 / 256 for each side apart gives 0 + 0, while truncating the sum once gives 256 / 256 = 1.
// Above 256 a blend moves the source towards white: at 300, 128 becomes 128 + 127 * 44 / 256 =
// 149, which is 0x95.
const Case kCases[] = {
    {"copy is exact", 0, 0, 0, 0, 0x80123456, 0x11abcdef, 0, 0x80123456, 0x80123456},
    {"copy over by T 128: 127 vs 126", 0, kBlend, 0, 0, 0x80ffffff, 0x00000000, 0, 0x807f7f7f, 0x807e7e7e},
    {"copy over by T 0 is the source", 0, kBlend, 0, 0, 0x00a1b2c3, 0x00ffffff, 0, 0x00a1b2c3, 0x00a1b2c3},
    {"copy over by T 255 keeps the colour", 0, kBlend, 0, 0, 0xff123456, 0x00abcdef, 0, 0xffabcdef, 0xffabcdef},
    {"brightness 0 is black", 1, 0, 0, 0, 0x00ffffff, 0x00abcdef, 0, 0x00000000, 0x00000000},
    {"brightness 256 is the source", 1, 0, 0, 256, 0x00123456, 0x00abcdef, 0, 0x00123456, 0x00123456},
    {"brightness 512 is white", 1, 0, 0, 512, 0x00123456, 0x00abcdef, 0, 0x00ffffff, 0x00ffffff},
    {"brightness 384 of 1: one truncation", 1, 0, 0, 384, 0x00010101, 0x00000000, 0, 0x007f7f7f, 0x00808080},
    {"brightness over by T 255", 1, kBlend, 0, 128, 0xffffffff, 0x00abcdef, 0, 0xffabcdef, 0xffabcdef},
    {"brightness over by T 0", 1, kBlend, 0, 128, 0x00ffffff, 0x00abcdef, 0, 0x007f7f7f, 0x007f7f7f},
    {"blend 0 keeps the destination", 2, 0, 0, 0, 0x00123456, 0x00abcdef, 0, 0x00abcdef, 0x00abcdef},
    {"blend 256 is the source", 2, 0, 0, 256, 0x00123456, 0x00abcdef, 0, 0x00123456, 0x00123456},
    {"blend 128 of 1 over 1: 0 vs 1", 2, 0, 0, 128, 0x00010101, 0x00010101, 0, 0x00000000, 0x00010101},
    {"blend 300 ignores the destination", 2, 0, 0, 300, 0x00808080, 0x00abcdef, 0, 0x00959595, 0x00959595},
    {"blend over by T 255", 2, kBlend, 0, 128, 0xff123456, 0x00abcdef, 0, 0xffabcdef, 0xffabcdef},
    {"add stops at 255", 3, 0, 0, 256, 0x00ffffff, 0x00808080, 0, 0x00ffffff, 0x00ffffff},
    {"add over by T 128: 99 vs 100", 3, kBlend, 0, 256, 0x80c8c8c8, 0x00000000, 0, 0x80636363, 0x80646464},
    {"subtract stops at 0", 4, 0, 0, 256, 0x00ffffff, 0x00101010, 0, 0x00000000, 0x00000000},
    {"subtract 1 at 128 from 100: 100 vs 99", 4, 0, 0, 128, 0x00010101, 0x00646464, 0, 0x00646464, 0x00636363},
    {"subtract over by T 255", 4, kBlend, 0, 256, 0xffffffff, 0x00abcdef, 0, 0xffabcdef, 0xffabcdef},
    {"xor at 0 keeps the destination", 10, 0, 0, 0, 0x00ffffff, 0x00123456, 0, 0x00123456, 0x00123456},
    {"xor at 256", 10, 0, 0, 256, 0x00ff00ff, 0x00123456, 0, 0x00ed34a9, 0x00ed34a9},
    {"by destination: invisible kept", 11, 0, 0, 256, 0x00ffffff, 0xff123456, 0, 0xff123456, 0xff123456},
    {"by destination: opaque takes it", 11, 0, 1, 256, 0x00abcdef, 0x00123456, 0, 0x00abcdef, 0x00abcdef},
    {"by destination over by T: 155 vs 154", 11, kBlend, 2, 256, 0x00ffffff, 0x64000000, 0, 0x649b9b9b, 0x649a9a9a},
    {"rule at 0 keeps the destination", 5, 0, 0, 0, 0x00abcdef, 0x00123456, 255, 0x00123456, 0x00123456},
    {"rule at 511 is the source", 5, 0, 0, 511, 0x00abcdef, 0x00123456, 0, 0x00abcdef, 0x00abcdef},
    {"rule at 512 is the source", 5, 0, 0, 512, 0x00abcdef, 0x00123456, 0, 0x00abcdef, 0x00abcdef},
    {"rule 128 at 256 weighs 128", 5, 0, 0, 256, 0x00ffffff, 0x00000000, 128, 0x00808080, 0x00808080},
    {"rule 200 over by T 128: 99 vs 100", 5, kBlend, 0, 256, 0x80ffffff, 0x00000000, 200, 0x80636363, 0x80646464},
    {"row 1: T 200 over dT 100 gives 45", 0, 0, 1, 0, 0xc8000000, 0x64000000, 0, 0x2d000000, 0x2d000000},
    {"row 2: an opaque source gives 255", 0, 0, 2, 0, 0x00000000, 0x32000000, 0, 0xff000000, 0xff000000},
    {"row 2: an invisible source keeps dT", 0, 0, 2, 0, 0xff000000, 0x32000000, 0, 0x32000000, 0x32000000},
    {"row 3 keeps dT", 1, 0, 3, 256, 0x10123456, 0x77abcdef, 0, 0x77123456, 0x77123456},
    {"AND mask: white draws its colour", 0, kAnd, 0, 0, 0x80ffffff, 0x00000000, 0, 0x80ff8040, 0x80ff8040, 0x00ff8040},
    {"AND mask ignored without 0x40000", 0, 0, 0, 0, 0x80ffffff, 0x00000000, 0, 0x80ffffff, 0x80ffffff, 0x00ff8040},
    {"AND mask under source transparency", 0, kAnd | kBlend, 0, 0, 0x00ffffff, 0x00000000, 0, 0x00ff8040, 0x00ff8040,
     0x00ff8040},
    {"other mode bits: blend by T", 0, 0x80000 | kBlend, 0, 0, 0x80ffffff, 0x00000000, 0, 0x807f7f7f, 0x807e7e7e},
    {"other mode bits: AND mask", 0, 0x80000 | kAnd, 0, 0, 0x80ffffff, 0x00000000, 0, 0x80ff8040, 0x80ff8040,
     0x00ff8040},
    {"level clamped to 512", 1, 0, 0, 1000, 0x00123456, 0x00000000, 0, 0x00ffffff, 0x00ffffff},
    {"negative level clamped to 0", 1, 0, 0, -5, 0x00123456, 0x00abcdef, 0, 0x00000000, 0x00000000},
    {"upper half of the level ignored", 1, 0, 0, 0x10100, 0x00123456, 0x00abcdef, 0, 0x00123456, 0x00123456},
    {"add level clamped to 256", 3, 0, 0, 300, 0x00101010, 0x00202020, 0, 0x00303030, 0x00303030},
};

// Both runners below call the table's routines directly, so the level clamp and the mask
// adjustment have to be done here first.
BlitParams Prepared(const Case& c) {
  BlitParams p;
  // The op fills bits 0 to 3 and the row mode bits 4 and 5, so op 11 in row mode 2 with source
  // transparency becomes 0x1002b.
  p.flags = std::uint32_t(c.op) | std::uint32_t(c.row) << 4 | c.mode;
  p.level = c.level;
  p.andMask = c.andMask;
  return PrepareBlitParams32(&p);
}

// Draws a single pixel in a single row, so the three pitches can be 0. The mask pointer is passed
// for every op, though the cases give a rule only for op 5.
std::uint32_t RunPlain(const Case& c) {
  BlitParams p = Prepared(c);
  std::uint32_t dst = c.dst, src = c.src, mask = std::uint32_t(c.rule);
  TableEntry(Blit32Table, p.flags)(&dst, &src, &mask, 1, &p, 0, 0, 0, 1);
  return dst;
}

// The paired form draws whole pairs and would leave a width of 1 untouched, so the same pixel is
// laid out twice. The pitches of 8 are two pixels of 4 bytes.
std::uint32_t RunPaired(const BlitTable& table, const Case& c) {
  BlitParams p = Prepared(c);
  std::uint32_t dst[2] = {c.dst, c.dst}, src[2] = {c.src, c.src}, mask[2] = {std::uint32_t(c.rule), std::uint32_t(c.rule)};
  TableEntry(table, p.flags)(dst, src, mask, 2, &p, 8, 8, 8, 1);
  // Equal input must give equal output in both halves of the pair; after that, returning the first
  // one speaks for both.
  EXPECT_EQ(dst[0], dst[1]);
  return dst[0];
}

class Blit32Cases : public testing::TestWithParam<Case> {};

// The MMX table, the SSE2 table and the AVX2 table are all held to the same expected value, so a
// rounding change in one of them shows up here.
TEST_P(Blit32Cases, PlainAndMmxForms) {
  const Case& c = GetParam();
  EXPECT_EQ(RunPlain(c), c.plain) << std::hex << RunPlain(c);
  EXPECT_EQ(RunPaired(Blit32MmxTable, c), c.mmx) << std::hex << RunPaired(Blit32MmxTable, c);
  EXPECT_EQ(RunPaired(Blit32PairedSse2Table, c), c.mmx);
  // AVX2 instructions fault on a processor that lacks them, so this table is run only after the
  // check.
  if (HasAvx2()) {
    EXPECT_EQ(RunPaired(Blit32PairedAvx2Table, c), c.mmx);
  }
  // The formulas the random tests compare against agree with every case.
  BlitParams p = Prepared(c);
  // The formulas get the prepared flags, level and mask, not the raw ones of the case: a level of
  // 1000 reaches them as 512.
  reference::Op32 o{c.op, c.row, p.flags, p.level, p.andMask};
  EXPECT_EQ(reference::Plain(o, c.src, c.dst, c.rule), c.plain);
  EXPECT_EQ(reference::Mmx(o, c.src, c.dst, c.rule), c.mmx);
}

// Test names must be unique within the suite, so two descriptions may not differ in punctuation or
// spaces alone, since each such character becomes an underscore.
INSTANTIATE_TEST_SUITE_P(EdgeCases, Blit32Cases, testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  // The cast is needed because isalnum is undefined for a negative char.
  for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// With source transparency, an invisible source leaves the colour exactly, in every op and form.
TEST(Blit32, InvisibleSourceLeavesTheColourInEveryOp) {
  // These are the ops that have a routine; the numbers between and above them are empty entries. A
  // level beyond an op's range is clamped, so op 3 sees 256 for both 300 and 512.
  for (int op : {0, 1, 2, 3, 4, 5, 10, 11}) {
    for (int level : {0, 128, 256, 300, 512}) {
      Case c{"", op, kBlend, 0, level, 0xff9a8b7c, 0x00abcdef, 200, 0xffabcdef, 0xffabcdef};
      // Op 11 keeps the destination's top byte, 0 here, where the other ops in row mode 0 write
      // the source's 0xff.
      if (op == 11) c.plain = c.mmx = 0x00abcdef;
      EXPECT_EQ(RunPlain(c), c.plain) << op << ' ' << level;
      EXPECT_EQ(RunPaired(Blit32MmxTable, c), c.mmx) << op << ' ' << level;
    }
  }
}

// Each pixel of a pair is its own: op 3 adds the scaled source to each destination, and a width of
// 5 draws columns 0 to 3 only. A width of 0 changes nothing in either form.
TEST(Blit32, PairsWorkPixelByPixelAndLeaveTheOddColumn) {
  BlitParams given;
  given.flags = kOpAdd;
  // Level 128 halves the source: 0x20 adds 0x10 and 0x40 adds 0x20. The second pixel reaches 0xf0
  // + 0x10 and must stop at 0xff without disturbing its neighbour.
  given.level = 128;
  BlitParams p = PrepareBlitParams32(&given);
  std::uint32_t src[5] = {0x00202020, 0x00202020, 0x00404040, 0x00404040, 0x00ffffff};
  std::uint32_t dst[5] = {0x00010203, 0x00f0f0f0, 0x00000000, 0x00808080, 0x00123456};
  // Op 3 reads no rule, so the mask may be null.
  Blit32MmxTable[0][kOpAdd](dst, src, nullptr, 5, &p, 0, 0, 0, 1);
  EXPECT_EQ(dst[0], 0x00111213u);
  EXPECT_EQ(dst[1], 0x00ffffffu);
  EXPECT_EQ(dst[2], 0x00202020u);
  EXPECT_EQ(dst[3], 0x00a0a0a0u);
  EXPECT_EQ(dst[4], 0x00123456u);
  for (int op : {0, 1, 2, 3, 4, 5, 10, 11}) {
    // One destination goes through all three calls and is checked once at the end, so a write by
    // any of them fails the test.
    std::uint32_t d = 0x12345678, s1 = 0x00ffffff, m = 0xff;
    // The table index alone picks the routine here; the parameters still carry the flags of op 3.
    Blit32Table[0][op](&d, &s1, &m, 0, &p, 0, 0, 0, 1);
    Blit32MmxTable[0][op](&d, &s1, &m, 0, &p, 0, 0, 0, 1);
    // A width of 1 holds no whole pair, so the MMX form must leave this pixel alone too.
    Blit32MmxTable[0][op](&d, &s1, &m, 1, &p, 0, 0, 0, 1);
    EXPECT_EQ(d, 0x12345678u) << op;
  }
}

}  // namespace
