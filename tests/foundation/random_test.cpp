#include <gtest/gtest.h>

#include "foundation/random.h"

TEST(Random, FreshStartGivesTheKnownSequence) {
  ResetRandomForTest();
  EXPECT_EQ(Random(), 41);
  EXPECT_EQ(Random(), 18467);
  EXPECT_EQ(Random(), 6334);
}
