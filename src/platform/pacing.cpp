/*
 * Keeps a schedule of slots one period apart on a tick counter and sleeps through to the next; the
 * first call only starts it.
 */
#include "platform/pacing.h"

#include "platform/clock.h"

namespace platform {

FramePacer::FramePacer(int stepsPerSecond, Counter counter, std::uint64_t frequency, Sleep sleep)
    : counter_(counter ? std::move(counter) : Counter(PerformanceCounter)),
      sleep_(sleep ? std::move(sleep) : Sleep(SleepMs)),
      frequency_(frequency ? frequency : PerformanceFrequency()),
      period_(frequency_ / static_cast<std::uint64_t>(stepsPerSecond)) {}

void FramePacer::WaitForSlot() {
  std::uint64_t now = counter_();
  if (!started_ || now > next_ + period_) {
    started_ = true;
    next_ = now + period_;
    return;
  }
  while (now < next_) {
    // Rounds down: 16666 ticks at 1 MHz give 16 ms, and sleeps of 0 pass the rest.
    std::uint64_t ms = (next_ - now) * 1000 / frequency_;
    sleep_(static_cast<std::uint32_t>(ms > 0 ? ms : 0));
    now = counter_();
  }
  next_ += period_;
}

}  // namespace platform
