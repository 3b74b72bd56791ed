/*
 * Builds the multiplication, weight and transparency tables at compile time, so they can be read
 * even during static initialisation. Bytes and Words run a formula over each index and narrow the
 * result, so a formula must stay within the entry type. The header's extern declarations give
 * these const arrays external linkage.
 */
#include "pixel/tables32.h"

#include <algorithm>

namespace {

// The weight of a byte in the MMX form: 0 for 0, else a + 1, so that 255 weighs a whole 256.
constexpr int Weight32(int a) { return a == 0 ? 0 : a + 1; }

template <std::size_t Rows, std::size_t Cols, class F>
constexpr std::array<std::array<std::uint8_t, Cols>, Rows> Bytes(F entry) {
  std::array<std::array<std::uint8_t, Cols>, Rows> table{};
  for (std::size_t i = 0; i < Rows; ++i)
    for (std::size_t j = 0; j < Cols; ++j) table[i][j] = static_cast<std::uint8_t>(entry(int(i), int(j)));
  return table;
}

template <std::size_t N, class F>
constexpr WordTable<N> Words(F value) {
  WordTable<N> table{};
  for (std::size_t i = 0; i < N; ++i) {
    auto w = static_cast<std::uint16_t>(value(int(i)));
    // The zero last word makes a multiply clear the transparency lane.
    table[i] = {w, w, w, 0};
  }
  return table;
}

}  // namespace

constinit const ByteTable256 Mul255Table = Bytes<256, 256>([](int a, int c) { return a * c / 255; });
// The extra row, level 256, returns c unchanged.
constinit const std::array<std::array<std::uint8_t, 256>, 257> Mul256Table =
    Bytes<257, 256>([](int level, int c) { return level * c / 256; });
alignas(8) constinit const WordTable<256> Weight32Table = Words<256>([](int a) { return Weight32(a); });
// Each pair of weights sums to 256: a = 127 gives 128 and 128, a = 255 gives 256 and 0.
alignas(8) constinit const WordTable<256> InvWeight32Table = Words<256>([](int a) { return 256 - Weight32(a); });
alignas(8) constinit const WordTable<257> Level32Table = Words<257>([](int level) { return level; });
alignas(8) constinit const WordTable<257> InvLevel32Table = Words<257>([](int level) { return 256 - level; });
// 200 and 100 give 45; 100 and 100 stop at 0.
constinit const ByteTable256 TransAddTable =
    Bytes<256, 256>([](int dT, int t) { return std::max(0, dT + t - 255); });
// dT 100 and T 200 give 155; dT 200 and T 100 stop at 255.
constinit const ByteTable256 TransSubTable =
    Bytes<256, 256>([](int dT, int t) { return std::min(255, 255 + dT - t); });
constinit const std::array<std::uint8_t, 768> RuleRampTable = [] {
  std::array<std::uint8_t, 768> table{};
  for (int i = 0; i < 768; ++i) table[i] = static_cast<std::uint8_t>(std::clamp(i - 256, 0, 255));
  return table;
}();
