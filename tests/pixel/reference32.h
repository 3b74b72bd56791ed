// The 32-bit pixel operations written straight from their formulas, one pixel at a time, as the
// expected values of the routine tests: the plain form (255-based products, each truncated) and
// the MMX form (256-based weights, one truncation per blend).
#pragma once

#include <cstdint>

namespace reference {

// One blit's settings as a routine reads them: the draw-mode word, the level (already in the op's
// range) and the AND mask.
struct Op32 {
  int op = 0;
  int row = 0;
  std::uint32_t flags = 0;
  int level = 0;
  std::uint32_t andMask = 0xffffffff;
};

// The pixel the plain form writes for source s over destination d, with r the mask's blue byte.
std::uint32_t Plain(const Op32& o, std::uint32_t s, std::uint32_t d, int r);
// The pixel the MMX form writes.
std::uint32_t Mmx(const Op32& o, std::uint32_t s, std::uint32_t d, int r);

}  // namespace reference
