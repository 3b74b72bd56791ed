/*
 * Supplies time from the system's clocks and lets the millisecond tick be replaced at run time.
 * TickCount and SetClockSource share one lock, and the source runs while it is held, so a source
 * must not call either of them. ManualClock puts itself in as the source and restores the earlier
 * one when destroyed, so nested ones must end in reverse order.
 */
#include "platform/clock.h"

#include <time.h>

#include <ctime>

#include <cerrno>
#include <mutex>

namespace platform {

namespace {

std::mutex& ClockLock() {
  static std::mutex lock;
  return lock;
}

ClockSource& Source() {
  static ClockSource source;
  return source;
}

// <chrono> is avoided: in C++20 it holds a literal that CP932 cannot encode.
std::uint64_t MonotonicNanoseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u + static_cast<std::uint64_t>(ts.tv_nsec);
}

// The cast keeps the low 32 bits: 4294967297 ms reads as 1.
std::uint32_t RealTickCount() { return static_cast<std::uint32_t>(MonotonicNanoseconds() / 1000000u); }

}  // namespace

std::uint32_t TickCount() {
  std::lock_guard<std::mutex> guard(ClockLock());
  return Source() ? Source()() : RealTickCount();
}

ClockSource SetClockSource(ClockSource source) {
  std::lock_guard<std::mutex> guard(ClockLock());
  ClockSource previous = std::move(Source());
  Source() = std::move(source);
  return previous;
}

ManualClock::ManualClock(std::uint32_t start) : now_(start) {
  previous_ = SetClockSource([this] { return now_; });
}

ManualClock::~ManualClock() { SetClockSource(std::move(previous_)); }

std::uint64_t PerformanceCounter() { return MonotonicNanoseconds(); }

std::uint64_t PerformanceFrequency() { return 1000000000u; }

void SleepMs(std::uint32_t ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // An interrupted nanosleep stores the remaining time in ts, so the loop sleeps only what is
  // left.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

LocalTime GetLocalTime() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm tm{};
  localtime_r(&now.tv_sec, &tm);
  long ms = now.tv_nsec / 1000000L;
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_wday, tm.tm_mday,
                   tm.tm_hour,        tm.tm_min,     tm.tm_sec,  static_cast<int>(ms)};
}

}  // namespace platform
