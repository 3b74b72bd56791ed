/*
 * Hands turns to a thread through a flag under a mutex: Resume sets it, SuspendSelf waits for it
 * and clears it. Ending early is a private exception that unwinds the body's stack to the thread's
 * outermost handler. Any other exception is stored for TakeError.
 */
#include "platform/task.h"

#include "platform/clock.h"

#include <utility>

namespace platform {

TaskThread::TaskThread(std::function<void()> body) {
  thread_ = std::thread([this, body = std::move(body)] {
    std::exception_ptr error;
    try {
      SuspendSelf();
      body();
    } catch (const End&) {
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    error_ = error;
    ended_ = true;
  });
}

TaskThread::~TaskThread() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    // The waiter checks cancelled_ only after go_ lets it through, so both are set.
    go_ = true;
    resumed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

void TaskThread::Resume() {
  std::lock_guard lock(mutex_);
  go_ = true;
  resumed_.notify_all();
}

void TaskThread::SuspendSelf() {
  std::unique_lock lock(mutex_);
  resumed_.wait(lock, [this] { return go_; });
  // Uses up the turn; two Resumes before this wait count as one.
  go_ = false;
  if (cancelled_) throw End{};
}

void TaskThread::EndSelf() { throw End{}; }

std::exception_ptr TaskThread::TakeError() {
  std::lock_guard lock(mutex_);
  return std::exchange(error_, nullptr);
}

bool TaskThread::WaitEnded(std::uint32_t ms) {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (ended_) return true;
    }
    if (ms == 0) return false;
    SleepMs(1);
    --ms;
  }
}

}  // namespace platform
