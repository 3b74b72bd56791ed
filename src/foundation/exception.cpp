/*
 * Builds the exception object that the program throws and reports failed checks. ThrowException
 * fills a handle with the source, line and formatted message and throws it by value. Assert asks
 * the user through a message box and throws the same way on Abort, while ReportAssert and
 * DebugPrintf write to the debug output and return.
 */
#include "foundation/exception.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/format.h"
#include "platform/debug_output.h"
#include "platform/message_box.h"
#include "platform/text.h"

char g_DebugText[128];

namespace {

void Fill(ExceptionHandle& handle, int type, void* ptr, const char* fmt, va_list args) {
  handle.type = type;
  handle.ptr = ptr;
  platform::CopyBounded(handle.message, sizeof handle.message, FormatTextV(fmt, args));
}

}  // namespace

ExceptionHandle::ExceptionHandle() {
  source[0] = '\0';
  message[0] = '\0';
}

ExceptionHandle& ExceptionHandle::SetSource(const char* file, int lineNumber) {
  platform::CopyBounded(source, sizeof source, file ? file : "");
  line = lineNumber;
  return *this;
}

// The text goes into this handle first; out then gets a copy, source and line included, unless it
// is the same object.
ExceptionHandle& ExceptionHandle::Set(ExceptionHandle& out, int newType, void* newPtr, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  Fill(*this, newType, newPtr, fmt, args);
  va_end(args);
  if (&out != this) out = *this;
  return out;
}

void ThrowException(const char* source, int line, int type, void* ptr, const char* fmt, ...) {
  ExceptionHandle handle;
  handle.SetSource(source, line);
  va_list args;
  va_start(args, fmt);
  Fill(handle, type, ptr, fmt, args);
  // The argument list must be closed before the throw leaves the function.
  va_end(args);
  throw handle;
}

int Assert(const char* expression, const char* file, int line, const char* note) {
  char text[1025];
  if (note) std::snprintf(text, sizeof text, "Assert(%s);\nFile %s, line %d.  %s", expression, file, line, note);
  else std::snprintf(text, sizeof text, "Assert(%s);\nFile %s, line %d.", expression, file, line);
  // The cut at 1024 bytes can fall inside a multi-byte character, so the text is ended again at a
  // character boundary.
  text[platform::CharBoundaryPrefix(text, 1024)] = '\0';

  using platform::MessageBoxResult;
  MessageBoxResult answer = platform::ShowMessageBox(kWindowClassName, text, platform::MessageBoxButtons::AbortRetryIgnore,
                                                     platform::MessageBoxIcon::Error);
  // The text is passed through "%s" because the expression may itself hold a percent sign, as in a
  // % b.
  if (answer == MessageBoxResult::Abort) ThrowException("misc", 55, 0, nullptr, "%s", text);
  // Without a debugger, Retry carries on just as Ignore does.
  if (answer == MessageBoxResult::Retry && platform::IsDebuggerAttached()) platform::DebugBreak();
  return 1;
}

// The sound thread reports too, so this goes straight to the (locked) debug output and leaves
// the main thread's g_DebugText alone.
void ReportAssert(const char* expression, const char* source, int line) {
  std::string text = "Assertion failed: " + std::string(expression) + ", file " + source + ", line " +
                     std::to_string(line) + "\n";
  platform::DebugOutput(text.c_str());
}

void DebugPrintf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = FormatTextV(fmt, args);
  va_end(args);
  platform::CopyBounded(g_DebugText, sizeof g_DebugText, text);
  // The debug output gets the full text, not the copy bounded to 128 bytes.
  platform::DebugOutput(text.c_str());
}
