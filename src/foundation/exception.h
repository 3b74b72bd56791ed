// The error object every subsystem throws, the assertion box and the debug output.
#pragma once

#include <cstddef>

// Thrown and caught by value; type 1 is an orderly quit, anything else an error.
struct ExceptionHandle {
  char source[256];  // throw site ("misc", "act", ...) or a script's file name
  int line;
  void* ptr;          // passed along for the report; mostly null
  char message[256];
  int type;

  // Source and message empty; line, ptr and type are set by every thrower.
  ExceptionHandle();

  ExceptionHandle& SetSource(const char* file, int line);
  // Stores type and ptr, formats the message (cut at a character boundary), copies the whole
  // object into out and returns out.
  ExceptionHandle& Set(ExceptionHandle& out, int type, void* ptr, const char* fmt, ...)
      __attribute__((format(printf, 5, 6)));
};

// The three steps of every throw site in one call: a fresh handle, SetSource, Set, throw.
[[noreturn]] void ThrowException(const char* source, int line, int type, void* ptr, const char* fmt, ...)
    __attribute__((format(printf, 5, 6)));

// The assertion box "Assert(%s);\nFile %s, line %d." with Abort, Retry and Ignore. Abort throws
// ("misc", 55); Retry breaks into a debugger when one is attached and otherwise acts as Ignore;
// Ignore returns 1.
int Assert(const char* expression, const char* file, int line, const char* note = nullptr);

// The run-time library's assertion report used by resource access and sound: expression,
// source and line go to the debug output, and the program goes on.
void ReportAssert(const char* expression, const char* source, int line);

// The last text of DebugPrintf, cut to 127 bytes; the debug output gets the whole text.
extern char g_DebugText[128];

void DebugPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The window class name, used as the assertion box's caption.
inline constexpr const char* kWindowClassName = "TAVOKA";
