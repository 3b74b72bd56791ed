/*
 * Checks how the global switches g_HasMmx and g_UseMmx follow the processor test and the user's
 * choice.
 */
#include <gtest/gtest.h>

#include <cpuid.h>

#include "pixel/blit.h"

namespace {

class MmxSwitch : public testing::Test {
 protected:
  // Runs after each test because they change global switches, the last one leaving g_HasMmx at 0.
  void TearDown() override { CheckMmx(); }
};

TEST_F(MmxSwitch, ProcessorTestReadsCpuidLeaf1) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  ASSERT_TRUE(__get_cpuid(1, &a, &b, &c, &d));
  EXPECT_EQ(HasMmx(), int((d >> 23) & 1));
  EXPECT_EQ(HasMmx(), 1);  // every x86-64 processor
}

TEST_F(MmxSwitch, InitGraphicsChoosesTheMmxFormAndMinusMTurnsItOff) {
  InitGraphics();
  EXPECT_EQ(g_HasMmx, 1);
  EXPECT_EQ(g_UseMmx, 1);
  SetUseMmx(0);
  EXPECT_EQ(g_UseMmx, 0);
  SetUseMmx(1);
  EXPECT_EQ(g_UseMmx, 1);
}

TEST_F(MmxSwitch, NeverOnWithoutTheProcessor) {
  g_HasMmx = 0;
  g_UseMmx = 0;
  SetUseMmx(1);
  EXPECT_EQ(g_UseMmx, 0);
}

}  // namespace
