// The cooperative hand-off that script tasks need: a thread created waiting, given the turn by
// another thread and handing it back by suspending itself, so that one thread runs at a time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class TaskThread {
 public:
  // The thread starts suspended; body runs at the first Resume.
  explicit TaskThread(std::function<void()> body);
  // Waits for the thread's end (its owner ends it first).
  ~TaskThread();
  TaskThread(const TaskThread&) = delete;
  TaskThread& operator=(const TaskThread&) = delete;

  void Resume();
  // Called by the task itself: waits until the next Resume.
  void SuspendSelf();
  // Called by the task itself: ends its thread.
  [[noreturn]] static void EndSelf();
  // True when the thread has ended, waiting up to ms for it.
  bool WaitEnded(std::uint32_t ms);

 private:
  struct End {};
  std::mutex mutex_;
  std::condition_variable resumed_;
  bool go_ = false;
  bool ended_ = false;
  std::thread thread_;
};

}  // namespace platform
