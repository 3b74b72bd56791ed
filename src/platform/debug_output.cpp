/*
 * Sends debug text to a replaceable sink or to stderr, and detects a debugger. The sink runs under
 * the lock that guards it, so it must not write debug output itself. DebugCapture swaps its own
 * sink in and restores the earlier one, so captures must nest.
 */
#include "platform/debug_output.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

namespace platform {

namespace {

std::mutex& SinkLock() {
  static std::mutex lock;
  return lock;
}

DebugSink& CurrentSink() {
  static DebugSink sink;
  return sink;
}

}  // namespace

void DebugOutput(const char* text) {
  std::lock_guard<std::mutex> guard(SinkLock());
  if (CurrentSink()) {
    CurrentSink()(text);
    return;
  }
  std::fputs(text, stderr);
  std::fflush(stderr);
}

DebugSink SetDebugSink(DebugSink sink) {
  std::lock_guard<std::mutex> guard(SinkLock());
  DebugSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

DebugCapture::DebugCapture() {
  previous_ = SetDebugSink([this](const char* text) { text_ += text; });
}

DebugCapture::~DebugCapture() { SetDebugSink(std::move(previous_)); }

bool IsDebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The prefix is ten characters long; the number after it is 0 when nothing traces the process.
    if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10)) != 0;
  }
  return false;
}

void DebugBreak() { std::raise(SIGTRAP); }

}  // namespace platform
