/*
 * Checks that the shared random seed gives a fixed sequence and loses no step when threads
 * overlap.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "foundation/random.h"

TEST(Random, FreshStartGivesTheKnownSequence) {
  ResetRandomForTest();
  EXPECT_EQ(Random(), 41);
  EXPECT_EQ(Random(), 18467);
  EXPECT_EQ(Random(), 6334);
}

TEST(Random, CallsFromSeveralThreadsEachAdvanceTheSeedOnce) {
  constexpr int kThreads = 4, kCalls = 100000;
  std::uint32_t expected = 1;
  // Thread order can't change the end value, but one lost update among the 400,000 does. From 1,
  // the first step gives 2745024, whose upper 16 bits are 41.
  for (int i = 0; i < kThreads * kCalls; ++i) expected = expected * 214013u + 2531011u;

  ResetRandomForTest();
  std::atomic<int> ready = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&ready] {
      ++ready;
      while (ready < kThreads) {
      }  // all start together, so the calls overlap
      for (int i = 0; i < kCalls; ++i) Random();
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(g_RandomSeed, expected);
}
