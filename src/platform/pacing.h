// Frame pacing: each frame step waits for its slot, so that steps come at a fixed rate (60 a
// second) and effects counted in frames take the time they were made for.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

class FramePacer {
 public:
  using Counter = std::function<std::uint64_t()>;
  using Sleep = std::function<void(std::uint32_t ms)>;

  // The performance counter and SleepMs unless given.
  explicit FramePacer(int stepsPerSecond = 60, Counter counter = {}, std::uint64_t frequency = 0, Sleep sleep = {});

  // Sleeps until the next slot. A step that comes more than one slot late starts the schedule
  // again from now instead of hurrying to catch up.
  void WaitForSlot();

 private:
  Counter counter_;
  Sleep sleep_;
  std::uint64_t frequency_;
  std::uint64_t period_;
  std::uint64_t next_ = 0;
  bool started_ = false;
};

}  // namespace platform
