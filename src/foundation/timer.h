// A millisecond timer that is safe across the wrap of the 32-bit clock.
#pragma once

#include <cstdint>

struct Timer {
  std::uint32_t start = 0;

  std::uint32_t Start();
  bool IsElapsed(std::uint32_t ms) const;
};

// The platform's millisecond clock (timeGetTime).
std::uint32_t TimeGetTime();
