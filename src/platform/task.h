// The cooperative hand-off that script tasks need: a thread created waiting, given the turn by
// another thread and handing it back by suspending itself, so that one thread runs at a time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class TaskThread {
 public:
  // The thread starts suspended; body runs at the first Resume.
  explicit TaskThread(std::function<void()> body);
  // A thread that has not ended is ended where it suspended itself (its stack unwinds as if
  // EndSelf were called there), so destroying a task never waits for a turn that cannot come.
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
  // What escaped the body (null when nothing did), handed over once, for the thread that gave
  // the turn to throw it again.
  std::exception_ptr TakeError();

 private:
  struct End {};
  std::mutex mutex_;
  std::condition_variable resumed_;
  bool go_ = false;
  bool cancelled_ = false;
  bool ended_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace platform
