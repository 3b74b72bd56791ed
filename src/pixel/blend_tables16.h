// Lookup tables of the 16-bit mixing routines: every channel of a mixed pixel is one byte read
// from a 1 KiB slice chosen by the level, at index (source channel << 5) | destination channel.
// Zero until BuildBlendTables (run by InitGraphics) fills them; read-only afterwards.
#pragma once

#include <cstdint>

// For v = (r << 10) | (g << 5) | b: (r << 20) | (g << 10) | b, three 10-bit index fields.
// There is no entry for bit 15: every lookup clears it first.
extern std::uint32_t Spread555Table[32768];
// [L][(s << 5) | d] = floor((d * (32 - L) + s * L) / 32), L 0 to 32.
extern std::uint8_t Alpha5Table[33][1024];
// L 0 to 32: min(31, d + floor(s * L / 32)); L 33 to 64: floor((s * (64 - L) + 31 * (L - 32)) / 32),
// the source moved toward white whatever d is.
extern std::uint8_t Add5Table[65][1024];
// [L][(s << 5) | d] = max(0, d - ceil(s * L / 32)), L 0 to 32.
extern std::uint8_t Sub5Table[33][1024];

void BuildBlendTables();
