#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "pixel/copy_rows.h"

TEST(CopyPixelRows, APictureCopiedOntoItselfOverlappingKeepsTheSourcePixels) {
  // One row shifted right by one pixel, and a block of whole rows shifted down by one row.
  std::vector<std::uint32_t> row(8);
  std::iota(row.begin(), row.end(), 1u);
  auto* bytes = reinterpret_cast<std::byte*>(row.data());
  CopyPixelRows(bytes + 4, bytes, 7, 32, 32, 1);
  EXPECT_EQ(row, (std::vector<std::uint32_t>{1, 1, 2, 3, 4, 5, 6, 7}));

  std::vector<std::uint32_t> rows(4 * 3);
  std::iota(rows.begin(), rows.end(), 0u);
  bytes = reinterpret_cast<std::byte*>(rows.data());
  CopyPixelRows(bytes + 16, bytes, 4, 16, 16, 2);
  EXPECT_EQ(rows, (std::vector<std::uint32_t>{0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7}));
}
