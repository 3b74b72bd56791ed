// Scripted input for tests that run the frame step: keys, buttons, pointer and wheel by step
// number, and the manual clock moved on by a fixed time per step. Step 1 is the first step after
// the feed is made; its input is in place before that step builds the input state.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/clock.h"

struct ACT;

namespace support {

class InputFeed {
 public:
  // Attaches an ACT to root 15 that applies the input of the next step at the end of each step.
  explicit InputFeed(platform::ManualClock* clock = nullptr, std::uint32_t msPerStep = 16);
  ~InputFeed();
  InputFeed(const InputFeed&) = delete;
  InputFeed& operator=(const InputFeed&) = delete;

  InputFeed& Key(int step, std::uint8_t code, bool down);
  InputFeed& Button(int step, int button, bool down);  // 0 left, 1 right, 2 middle
  InputFeed& Pointer(int step, std::int32_t x, std::int32_t y);
  InputFeed& Wheel(int step, std::int32_t notches);
  // Down at step, up at step + 1.
  InputFeed& TapKey(int step, std::uint8_t code);
  InputFeed& Click(int step, int button = 0);

  int steps() const { return steps_; }
  // Runs hook at the end of every step with its number, once the next step's input is in place,
  // after the hooks added before it (a harness's step limit, then a driver's own); the number
  // returned takes it off again.
  int AddAfterStep(std::function<void(int step)> hook);
  void RemoveAfterStep(int id);

 private:
  struct Event {
    enum Kind { kKey, kButton, kPointer, kWheel } kind;
    std::int32_t a, b;
    bool down;
  };
  static int Proc(ACT* act, int message, std::intptr_t p1, std::intptr_t p2);
  void Apply(int step);
  static void ApplyOne(const Event& e);
  InputFeed& Add(int step, Event event);

  platform::ManualClock* clock_;
  std::uint32_t msPerStep_;
  int steps_ = 0;
  std::map<int, std::vector<Event>> events_;
  std::vector<std::pair<int, std::function<void(int)>>> afterStep_;
  int nextHookId_ = 0;
  ACT* act_ = nullptr;
};

}  // namespace support
