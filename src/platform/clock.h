// Time: a wrapping 32-bit millisecond clock (injectable for tests), a performance counter,
// sleep and the local time.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since an arbitrary start; wraps after 49.7 days.
std::uint32_t TickCount();

// Replaces the millisecond clock (an empty function restores the real one); returns the previous.
using ClockSource = std::function<std::uint32_t()>;
ClockSource SetClockSource(ClockSource source);

// A clock that a test moves by hand; installed while it lives.
class ManualClock {
 public:
  explicit ManualClock(std::uint32_t start = 0);
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void Set(std::uint32_t now) { now_ = now; }
  void Advance(std::uint32_t ms) { now_ += ms; }
  std::uint32_t Now() const { return now_; }

 private:
  std::uint32_t now_;
  ClockSource previous_;
};

std::uint64_t PerformanceCounter();
std::uint64_t PerformanceFrequency();

void SleepMs(std::uint32_t ms);

struct LocalTime {
  int year, month, dayOfWeek, day;  // month 1-12, dayOfWeek 0 = Sunday
  int hour, minute, second, milliseconds;
};
LocalTime GetLocalTime();

}  // namespace platform
