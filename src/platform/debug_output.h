// The debugger output: text goes to stderr unless a test captures it.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Writes one piece of CP932 text to the debug output as it stands (no newline is added).
void DebugOutput(const char* text);

using DebugSink = std::function<void(const char* text)>;

// Replaces the sink (an empty function restores stderr); returns the previous one.
DebugSink SetDebugSink(DebugSink sink);

// Collects everything written to the debug output while it lives.
class DebugCapture {
 public:
  DebugCapture();
  ~DebugCapture();
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
  DebugSink previous_;
};

// Whether a debugger traces this process, and a break into it.
bool IsDebuggerAttached();
void DebugBreak();

}  // namespace platform
