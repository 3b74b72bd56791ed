/*
 * Checks that SetCurrentThreadPriority acts on the calling thread alone, by raising a fresh thread
 * for each level and reading nice values before and after.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "platform/thread_priority.h"

namespace {

// Linux keeps a nice value per thread and accepts a thread id here.
int NiceOfThisThread() { return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); }

TEST(SetCurrentThreadPriority, RaisesOnlyTheCallingThread) {
  int raised[2] = {};
  int index = 0;
  for (platform::ThreadPriority priority : {platform::ThreadPriority::AboveNormal, platform::ThreadPriority::Highest}) {
    int mainBefore = NiceOfThisThread();
    int before = 0;
    int after = 0;
    std::thread thread([&] {
      before = NiceOfThisThread();
      platform::SetCurrentThreadPriority(priority);
      after = NiceOfThisThread();
    });
    thread.join();
    // Without the right to raise it the value stays; it never drops.
    EXPECT_LE(after, before);
    EXPECT_EQ(NiceOfThisThread(), mainBefore);
    raised[index++] = after - before;
  }
  // Lower nice means higher priority; the levels compare only when both raises were granted.
  if (raised[0] < 0 && raised[1] < 0) {
    EXPECT_LT(raised[1], raised[0]);  // highest is above above-normal
  }
}

}  // namespace
