#include "platform/pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A counter in milliseconds (frequency 1000) that moves only when the pacer sleeps or the test
// says so.
TEST(FramePacer, StepsComeAtTheirSlotsAndALateStepRestartsTheSchedule) {
  std::uint64_t now = 0;
  std::vector<std::uint32_t> sleeps;
  platform::FramePacer pacer(
      50, [&] { return now; }, 1000, [&](std::uint32_t ms) {
        sleeps.push_back(ms);
        now += ms ? ms : 1;
      });
  pacer.WaitForSlot();  // the first step starts the schedule: no sleep
  EXPECT_TRUE(sleeps.empty());
  now += 5;  // drawing took 5 ms of the 20
  pacer.WaitForSlot();
  EXPECT_EQ(now, 20u);
  EXPECT_EQ(sleeps, (std::vector<std::uint32_t>{15}));
  now += 25;  // late, but by less than a slot: no sleep, the next slot stays at 60
  pacer.WaitForSlot();
  EXPECT_EQ(now, 45u);
  pacer.WaitForSlot();
  EXPECT_EQ(now, 60u);
  now += 100;  // far behind: start again from now
  sleeps.clear();
  pacer.WaitForSlot();
  pacer.WaitForSlot();
  EXPECT_EQ(now, 180u);
}

}  // namespace
