#include "platform/task.h"

#include "platform/clock.h"

namespace platform {

TaskThread::TaskThread(std::function<void()> body) {
  thread_ = std::thread([this, body = std::move(body)] {
    SuspendSelf();
    try {
      body();
    } catch (const End&) {
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
  });
}

TaskThread::~TaskThread() {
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
  go_ = false;
}

void TaskThread::EndSelf() { throw End{}; }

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
