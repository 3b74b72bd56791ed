// The two script error classes: thrown by value while compiling or running, and turned into an
// ExceptionHandle by whoever compiles or runs the script.
#pragma once

namespace TextScript {

// A line and an index into the fixed table of error texts.
struct ScriptError {
  int line;
  int code;
};

// A line and a formatted text.
struct ScriptError2 {
  int line = 0;
  char text[1024] = {};  // at most 1023 bytes, cut at a character boundary

  ScriptError2() = default;
  ScriptError2(int line, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
};

// The text of an error code; codes outside the table give the text of code 0.
const char* ScriptErrorText(int code);

// The debug line "%s(%d): <kind> Error: %s\n" and the ExceptionHandle (fileName, line, type 0)
// that every compiler and runner of a script turns its errors into. kind is "Compile" or
// "Runtime".
[[noreturn]] void ThrowScriptFailure(const char* kind, const char* fileName, int line, const char* text);

}  // namespace TextScript
