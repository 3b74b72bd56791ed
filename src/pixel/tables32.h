// Lookup tables of the 32-bit routines: constant data generated at compile time from the formulas
// beside each table. The four-word tables hold one 64-bit multiplier per entry whose words weigh
// blue, green, red and the transparency byte (the last word always 0).
#pragma once

#include <array>
#include <cstdint>

using ByteTable256 = std::array<std::array<std::uint8_t, 256>, 256>;
template <std::size_t N>
using WordTable = std::array<std::array<std::uint16_t, 4>, N>;

// [a][c] = floor(a * c / 255)
extern const ByteTable256 Mul255Table;
// [L][c] = floor(L * c / 256), L 0 to 256
extern const std::array<std::array<std::uint8_t, 256>, 257> Mul256Table;
// [a] = (w, w, w, 0) with w = a + 1 for a >= 1 and 0 for a = 0
alignas(8) extern const WordTable<256> Weight32Table;
// [a] = (256 - w, 256 - w, 256 - w, 0), w as above
alignas(8) extern const WordTable<256> InvWeight32Table;
// [L] = (L, L, L, 0), L 0 to 256
alignas(8) extern const WordTable<257> Level32Table;
// [L] = (256 - L, 256 - L, 256 - L, 0)
alignas(8) extern const WordTable<257> InvLevel32Table;
// [dT][T] = max(0, dT + T - 255): the transparency of two opacities added
extern const ByteTable256 TransAddTable;
// [dT][T] = min(255, 255 + dT - T): the destination's opacity less the source's
extern const ByteTable256 TransSubTable;
// [i] = min(255, max(0, i - 256)), i 0 to 767: the rule transition's weight at mask value + level
extern const std::array<std::uint8_t, 768> RuleRampTable;
