// Pixel formats, the blit parameter block, the pixel routine contract and the four dispatch tables
// that every blit onto a 16-bit or 32-bit picture goes through.
//
// 16-bit pixel: little-endian word, blue in bits 0-4, green 5-9, red 10-14, bit 15 the flag
// (set: a transparent pixel). 32-bit pixel: bytes blue, green, red, T in memory order, where T is
// the transparency (0 opaque, 255 invisible).
//
// How the tables are filled: each table is constant data defined by the file of its family and
// initialised statically from routine addresses (no code writes a table):
//   Blit32Table                   blit32_plain.cpp
//   Blit32MmxTable                blit32_paired.cpp
//   Blit16Table, Blit16MmxTable   the 16-bit family files, blit16_*.cpp
// An entry left null is an empty entry.
// A routine is entered at [row mode][op], which is also the low byte of `flags`.
#pragma once

#include <cstddef>
#include <cstdint>

namespace DxDraw {
class DxImage;
}

// Bits of the draw-mode word (`BlitParams::flags`).
inline constexpr std::uint32_t kBlitOpMask = 0x0f;
inline constexpr std::uint32_t kBlitRowShift = 4;
inline constexpr std::uint32_t kBlitIndexMask = 0xff;          // table index; 64 and above is no entry
inline constexpr std::uint32_t kBlitModeMask = 0xff0000;       // transparency-mode byte
inline constexpr std::uint32_t kBlitSourceTransparency = 0x10000;  // 16-bit: skip flagged; 32-bit: lay over by T
inline constexpr std::uint32_t kBlitInvertRule = 0x20000;     // invert the rule mask (Blt turns it into maskXor)
inline constexpr std::uint32_t kBlitKeyOrAndMask = 0x40000;    // 16-bit: skip the key colour; 32-bit: andMask
inline constexpr std::uint32_t kBlitNoShortcut = 0x10000000;   // 32-bit op 2 at levels 0 and 256 still blends

// Ops (bits 0-3 of `flags`).
enum BlitOp : std::uint32_t {
  kOpCopy = 0,
  kOpBrightness = 1,
  kOpBlendLevel = 2,  // 16-bit: Alpha
  kOpAdd = 3,
  kOpSub = 4,
  kOpRuleSoft = 5,
  kOpRuleHard = 6,
  kOpAddFlagged = 7,
  kOpSubFlagged = 8,
  kOpAlphaFlagged = 9,
  kOpXor = 10,
  kOpBlendByDest = 11,  // 16-bit: AlphaOrCopyOnEmpty; 32-bit: BlendByDestOpacity
  kOpAlphaOnKey = 12,
  kOpCopyAnd = 13,
};

// The parameters of one blit. The caller owns it; a routine only reads the adjusted copy that the
// surface's Blt hands it.
struct BlitParams {
  std::uint32_t flags = 0;   // the draw-mode word
  std::int32_t level = 0;    // read as its signed low 16 bits; the range depends on the op
  std::uint32_t key = 0;     // 16-bit colour key, low 15 bits
  std::uint32_t destKey = 0; // 16-bit destination key of op 12, low 15 bits
  std::uint32_t andMask = 0; // 16-bit: op 13's mask; 32-bit: ANDed into the source's colour bytes
  DxDraw::DxImage* maskImage = nullptr;  // rule mask of ops 5 and 6
  std::uint32_t maskXor[2] = {0, 0};     // 16-bit rule ops: XOR applied to every mask pixel
};

// One pixel routine: draws `height` rows of `width` pixels, rows from the first downward, each
// address the first pixel of its clipped rectangle and each pitch the signed byte distance from a
// row to the one below it. `mask` is null and `maskPitch` 0 except for the rule ops.
using BlitRoutine = void (*)(void* dst, const void* src, const void* mask, int width, const BlitParams* params,
                             std::ptrdiff_t dstPitch, std::ptrdiff_t srcPitch, std::ptrdiff_t maskPitch,
                             int height);

// [row mode][op]; 64 entries, a null entry is empty.
using BlitTable = BlitRoutine[4][16];

extern const BlitTable Blit16Table;     // 16-bit, plain
extern const BlitTable Blit16MmxTable;  // 16-bit, MMX form (four pixels per step)
extern const BlitTable Blit32Table;     // 32-bit, plain
extern const BlitTable Blit32MmxTable;  // 32-bit, MMX form (pairs of pixels; even widths only)

// The entry of `table` for the low byte of `flags`; null when empty or when the index lies past
// the table (bits 6-7 set).
BlitRoutine TableEntry(const BlitTable& table, std::uint32_t flags);

// Process-wide switches, written only at start-up.
extern int g_HasMmx;  // the processor has MMX
extern int g_UseMmx;  // the MMX tables and helpers are used; read at every blit, fill and flag call
extern int g_NoMmx;   // the "-M" switch of the command line

// 1 when CPUID leaf 1 reports MMX (EDX bit 23), else 0.
int HasMmx();
// g_HasMmx and g_UseMmx become HasMmx().
void CheckMmx();
// Sets g_UseMmx to `on` only when the processor has MMX.
void SetUseMmx(int on);
// CheckMmx, then BuildBlendTables.
void InitGraphics();

// Ends the processor's MMX state after a 16-bit MMX routine. The 16-bit block routines here are
// portable C++ and the 32-bit ones SSE2 or AVX2, none of which leaves such a state, so this does
// nothing.
inline void EndMmxState() {}
