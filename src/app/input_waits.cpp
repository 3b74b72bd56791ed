#include "app/input_waits.h"

#include "app/frame.h"
#include "app/input_state.h"
#include "foundation/timer.h"

namespace {

// Collects the pressed words of the steps taken and leaves their OR in g_Input, however the
// wait ends (an exception from a step included).
class PressedCollector {
 public:
  ~PressedCollector() { g_Input.pressed = seen_; }
  void Step() {
    WaitFrame();
    seen_ |= g_Input.pressed;
  }

 private:
  std::uint32_t seen_ = 0;
};

// The word that ends the wait under flags, or 0.
std::uint32_t StopWord(int flags, bool pressDefault) {
  bool onPress = (flags & kWaitOnPress) || (pressDefault && flags == 0);
  if (onPress && (g_Input.pressed & kWaitStopPressed)) return g_Input.pressed;
  if ((flags & kWaitOnHold) && (g_Input.held & kWaitStopHeld)) return g_Input.held;
  return 0;
}

bool StoppedByPress(int flags) { return (flags & kWaitOnPress) && (g_Input.pressed & kWaitStopPressed); }

void WaitRelease(PressedCollector& steps, std::uint32_t mask) {
  while (g_Input.held & mask) steps.Step();
}

// Steps until the limit says stop or a stop word appears; the release wait only without a limit.
template <class Limit>
std::uint32_t WaitUntil(int flags, bool unlimited, Limit expired) {
  PressedCollector steps;
  for (;;) {
    if (!unlimited && expired()) return 0;
    steps.Step();
    if (std::uint32_t word = StopWord(flags, unlimited)) {
      if (unlimited && StoppedByPress(flags)) WaitRelease(steps, kWaitStopPressed);
      return word;
    }
  }
}

}  // namespace

std::uint32_t WaitInput(int frames, int flags) {
  int left = frames;
  return WaitUntil(flags, frames == 0, [&left] { return left-- <= 0; });
}

std::uint32_t WaitInputTimeout(std::uint32_t ms, int flags) {
  if (ms == 0) return WaitInput(0, flags);
  Timer timer;
  timer.Start();
  return WaitUntil(flags, false, [&] { return timer.IsElapsed(ms); });
}

std::uint32_t WaitClick() {
  PressedCollector steps;
  std::uint32_t word;
  do {
    steps.Step();
    word = g_Input.pressed;
  } while (!(word & kWaitStopPressed));
  WaitRelease(steps, kWaitStopPressed);
  WaitRelease(steps, ~0u);
  return word;
}
