/*
 * Steps a linear congruential generator under one lock, so all threads draw from a single
 * sequence.
 */
#include "foundation/random.h"

#include <mutex>

std::uint32_t g_RandomSeed = 1;

namespace {

std::mutex& RandomLock() {
  static std::mutex lock;  // made on first use, thread-safe
  return lock;
}

}  // namespace

int Random() {
  std::lock_guard<std::mutex> guard(RandomLock());
  // Unsigned arithmetic wraps at 32 bits. From seed 1 the state becomes 2745024, and the result is
  // 41.
  g_RandomSeed = g_RandomSeed * 214013u + 2531011u;
  return static_cast<int>((g_RandomSeed >> 16) & 0x7FFF);
}

void ResetRandomForTest() {
  std::lock_guard<std::mutex> guard(RandomLock());
  g_RandomSeed = 1;
}
