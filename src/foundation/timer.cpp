/*
 * Measures elapsed milliseconds from a stored start.
 */
#include "foundation/timer.h"

#include "platform/clock.h"

std::uint32_t TimeGetTime() { return platform::TickCount(); }

std::uint32_t Timer::Start() {
  start = TimeGetTime();
  return start;
}

// The unsigned difference survives the wrap: start 0xFFFFFFF0 and now 0x10 give 32 ms.
bool Timer::IsElapsed(std::uint32_t ms) const { return static_cast<std::uint32_t>(TimeGetTime() - start) >= ms; }
